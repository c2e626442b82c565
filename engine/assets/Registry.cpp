#include "engine/anim/Animator.h"
#include "engine/anim/Jolt.h"
#include "engine/assets/Fields.h"

namespace eng {
namespace {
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

const std::vector<TypeInfo>& Registry::All() { return Types(); }

Json Registry::DumpFields(const Component& c) {
    Json out = Json::object();
    if (const TypeInfo* t = Of(c))
        for (auto& f : t->fields) out[f.name] = f.dump(c);
    return out;
}

void RegisterEngineTypes() {
    Registry::Register<Image>("Image", [](Fields<Image>& f) {
        f.Add("sprite", &Image::sprite)
            .Add("color", &Image::color)
            .Add("takesHits", &Image::takesHits)
            .Add("keepAspect", &Image::keepAspect)
            .Add("fill", &Image::fill);
    });
    Registry::Register<Text>("Text", [](Fields<Text>& f) {
        f.Add("text", &Text::text)
            .Add("fontSize", &Text::fontSize)
            .Add("color", &Text::color)
            .Add("alignment", &Text::alignment)
            .Add("takesHits", &Text::takesHits);
    });
    Registry::Register<Selectable>("Selectable", [](Fields<Selectable>& f) { f.Add("acceptsInput", &Selectable::acceptsInput); });
    Registry::Register<Button>("Button", [](Fields<Button>& f) { f.Add("acceptsInput", &Button::acceptsInput); });
    Registry::Register<Animator>("Animator");
    Registry::Register<Jolt>("Jolt");
}

}  // namespace eng
