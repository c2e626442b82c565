/*
 * Keeps the registered component types in one process-wide list, searched by name when loading and
 * by runtime type when dumping.
 */
#include "engine/assets/Fields.h"

namespace eng {
namespace {
// Find and Of return pointers into this vector, so an Add that makes it grow invalidates pointers
// obtained earlier.
std::vector<TypeInfo>& Types() {
    static std::vector<TypeInfo> types;
    return types;
}
}  // namespace

void Registry::Add(TypeInfo info) { Types().push_back(std::move(info)); }

const TypeInfo* Registry::Find(const std::string& name) {
    for (auto& t : Types())
        if (t.name == name) return &t;
    return nullptr;
}

const TypeInfo* Registry::Of(const Component& c) {
    for (auto& t : Types())
        if (t.type == std::type_index(typeid(c))) return &t;
    return nullptr;
}

Json Registry::DumpFields(const Component& c) {
    Json out = Json::object();
    if (const TypeInfo* t = Of(c))
        for (auto& f : t->fields) out[f.name] = f.dump(c);
    return out;
}

}  // namespace eng
