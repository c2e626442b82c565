#include "engine/core/World.h"

#include <algorithm>

namespace eng {
namespace {
void Walk(Object& o, std::vector<Object*>& out, bool includeInactive) {
    if (!includeInactive && !o.IsShownItself()) return;
    out.push_back(&o);
    for (auto& k : o.Children()) Walk(*k, out, includeInactive);
}
}  // namespace

std::vector<Object*> World::AllObjects(bool includeInactive) const {
    std::vector<Object*> out;
    for (auto& r : roots_) Walk(*r, out, includeInactive);
    return out;
}

Object* World::FindByName(const std::string& name) const {
    for (Object* o : AllObjects(true))
        if (o->name == name && !o->DestroyPending()) return o;
    return nullptr;
}

void World::Started(Component* c) {
    if (Component::HasNoUpdate(c->ClassId())) return;
    // A new one goes in its place in the order at the next look.
    updating_.emplace_back(c);
    updatingInOrder_ = false;
}

const std::vector<Ref<Component>>& World::Updating() {
    if (updatingInOrder_) return updating_;
    updatingInOrder_ = true;
    std::vector<Ref<Component>> fresh;
    for (Object* o : AllObjects(true))
        for (auto& c : o->Components())
            if (c->Started() && !Component::HasNoUpdate(c->ClassId())) fresh.emplace_back(c.get());
    updating_ = std::move(fresh);
    return updating_;
}

void World::AddRoot(std::unique_ptr<Object> obj, int index) {
    HierarchyChanged();
    if (index < 0 || index > int(roots_.size())) roots_.push_back(std::move(obj));
    else roots_.insert(roots_.begin() + index, std::move(obj));
}

std::unique_ptr<Object> World::TakeRoot(Object* obj) {
    HierarchyChanged();
    auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

}  // namespace eng
