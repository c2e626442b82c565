/*
 * Keeps the forest of root objects and, beside it, a cached list of the components to step each
 * frame. LivenessChanged only sets flags and queues joins; Updating applies them when the list is
 * next asked for, so the list isn't rewritten in between. Both the insertion and the full sort
 * there rely on Before, which works out tree order by climbing parents. Changes that could affect
 * hits go through Changed, from root edits and from Moved.
 */
#include "engine/core/World.h"

#include <algorithm>

namespace eng {
namespace {
void Walk(Object& o, std::vector<Object*>& out, bool includeInactive) {
    // A hidden object ends the walk here, so its whole subtree is left out, even children that are
    // shown themselves.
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

void World::LivenessChanged(Component* c) {
    const bool live = c->started_ && !c->destroyPending_ && c->IsLive() && !Component::HasNoUpdate(c->ClassId());
    if (live == c->stepping_) return;
    c->stepping_ = live;
    // The component stays listed until the next look. If it comes back to life before then,
    // listed_ is still true, so it isn't queued again and keeps its place.
    if (!live) leaving_ = true;
    else if (!c->listed_) joining_.emplace_back(c);
}

const std::vector<Ref<Component>>& World::Updating() {
    if (leaving_) {
        leaving_ = false;
        std::erase_if(updating_, [](const Ref<Component>& r) {
            Component* c = r.get();
            if (c && c->stepping_) return false;
            // Clearing listed_ lets the component join again later.
            if (c) c->listed_ = false;
            return true;
        });
    }
    if (!joining_.empty()) {
        // Before dereferences both sides, so expired refs must go before the binary search.
        std::erase_if(updating_, [](const Ref<Component>& r) { return !r; });
        for (const Ref<Component>& r : std::exchange(joining_, {})) {
            Component* c = r.get();
            // Live, not live, live again between two looks queues a component twice; listed_ drops
            // the second entry.
            if (!c || !c->stepping_ || c->listed_) continue;
            c->listed_ = true;
            if (!stepsInOrder_) {
                // The order is stale, so a binary search would be meaningless; the sort below
                // places it.
                updating_.emplace_back(c);
                continue;
            }
            // Its place in the tree; the list holds only live ones, none gone.
            auto at = std::upper_bound(updating_.begin(), updating_.end(), c,
                                       [this](Component* x, const Ref<Component>& y) { return Before(x, y.get()); });
            updating_.emplace(at, c);
        }
    }
    if (!stepsInOrder_) {
        stepsInOrder_ = true;
        std::erase_if(updating_, [](const Ref<Component>& r) { return !r; });
        std::stable_sort(updating_.begin(), updating_.end(),
                         [this](const Ref<Component>& x, const Ref<Component>& y) { return Before(x.get(), y.get()); });
    }
    return updating_;
}

void World::Moved(const Object& o) {
    struct Hits {
        static bool Below(const Object& o) {
            if (!o.IsShownItself()) return false;
            for (auto& c : o.Components())
                if (c->TakesHits() && c->enabled() && !c->DestroyPending()) return true;
            for (auto& k : o.Children())
                if (Below(*k)) return true;
            return false;
        }
    };
    // The search stops at hidden objects, so moving a hidden subtree counts as no change.
    if (Hits::Below(o)) Changed();
}

bool World::Before(const Object* a, const Object* b) const {
    if (a == b) return false;
    auto depth = [](const Object* o) {
        int d = 0;
        for (; o->Parent(); o = o->Parent()) ++d;
        return d;
    };
    int da = depth(a), db = depth(b);
    const Object* x = a;
    const Object* y = b;
    // Bring both to one depth: with a at depth 3 and b at 1, x climbs two steps and y stays.
    while (da > db) { x = x->Parent(); --da; }
    while (db > da) { y = y->Parent(); --db; }
    // An ancestor comes before what lies below it.
    if (x == b) return false;
    if (y == a) return true;
    // Ends at the latest at two roots, whose parents are both null.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    // x and y are siblings: the first of them among their parent's children.
    auto first = [x, y](const auto& list) {
        for (auto& p : list)
            if (p.get() == x || p.get() == y) return p.get() == x;
        return false;
    };
    return x->Parent() ? first(x->Parent()->Children()) : first(roots_);
}

bool World::Before(const Component* a, const Component* b) const {
    const Object& oa = a->object();
    const Object& ob = b->object();
    if (&oa != &ob) return Before(&oa, &ob);
    // Whichever is met first decides; a component is never before itself, as sorting requires.
    for (auto& c : oa.Components())
        if (c.get() == a || c.get() == b) return c.get() == a && a != b;
    return false;
}

void World::AddRoot(std::unique_ptr<Object> obj, int index) {
    // A new root goes in its place; a root moved says so itself (MoveUnder).
    Changed();
    // An index equal to the size inserts at the end; a negative or larger one appends.
    if (index < 0 || index > int(roots_.size())) roots_.push_back(std::move(obj));
    else roots_.insert(roots_.begin() + index, std::move(obj));
}

std::unique_ptr<Object> World::TakeRoot(Object* obj) {
    Changed();
    auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& p) { return p.get() == obj; });
    // Not a root: nothing is removed, though the change has already been counted.
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

}  // namespace eng
