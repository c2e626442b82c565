/*
 * Keeps the scene as a tree in which each parent owns its children and components, and derives
 * canvas values by climbing to the root. Changes of visibility pass through RefreshShown, which
 * compares the state before and after and sends the wake, activate and deactivate calls down the
 * subtree. Attach, MoveUnder and SetShown therefore change the tree or flag first and refresh
 * afterwards. Removal has two steps: Destroy marks and queues an object, and DestroyNow later runs
 * the teardown calls and frees it.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/base/SceneError.h"

namespace eng {

// World values are made from the root down, in the same order as the draw
// list's walk (WorldPlace::Below), so both give the same numbers.
Vec2 Rect::WorldScale() const {
    Object* p = owner_ ? owner_->Parent() : nullptr;
    if (!p) return scale;
    const Vec2 ps = p->rect.WorldScale();
    // Scales multiply per axis, whatever the rotation: (2, 1) below a parent at (3, 3) gives (6,
    // 3).
    return {scale.x * ps.x, scale.y * ps.y};
}

float Rect::WorldRotation() const {
    Object* p = owner_ ? owner_->Parent() : nullptr;
    return p ? rotation + p->rect.WorldRotation() : rotation;
}

bool WorldPlace::Contains(Vec2 p) const {
    // Turning the point back by the rotation leaves an upright box around the origin to test.
    // Points on the edge count as inside, and the absolute values let mirrored scales work: width
    // 100 at scale -2 reaches 100 to either side.
    const Vec2 local = Rotate(p - position, -rotation);
    const float hw = std::abs(size.x * scale.x) / 2, hh = std::abs(size.y * scale.y) / 2;
    return local.x >= -hw && local.x <= hw && local.y >= -hh && local.y <= hh;
}

Vec2 Rect::Size() const {
    if (!stretch) return size;
    Object* p = owner_ ? owner_->Parent() : nullptr;
    // A stretched root has nothing to grow from, so its base is zero. Below an 800x600 parent, a
    // size of (-20, -20) gives 780x580.
    Vec2 base = p ? p->rect.Size() : Vec2{0, 0};
    return base + size;
}

Vec2 Rect::WorldPosition() const {
    Object* p = owner_ ? owner_->Parent() : nullptr;
    if (!p) return pos;
    const Vec2 ps = p->rect.WorldScale();
    // The offset is scaled before it is turned. With pos (10, 0) and a parent at (100, 100), scale
    // 2 and rotation 90, it becomes (20, 0), then (0, 20), so the centre is (100, 120).
    const Vec2 local{pos.x * ps.x, pos.y * ps.y};
    return p->rect.WorldPosition() + Rotate(local, p->rect.WorldRotation());
}

void Rect::SetWorldPosition(Vec2 w) {
    Object* p = owner_ ? owner_->Parent() : nullptr;
    Vec2 moved = w;
    if (p) {
        const Vec2 ps = p->rect.WorldScale();
        // Undoes WorldPosition in reverse order: subtract the parent's centre, turn back, then
        // divide by its scale. An axis with scale 0 cannot be inverted and gets offset 0.
        const Vec2 local = Rotate(w - p->rect.WorldPosition(), -p->rect.WorldRotation());
        moved = {ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0};
    }
    // A rect that moves may move under a resting pointer: the world hears of it.
    if (moved != pos && owner_ && World::HasCurrent()) World::Current().Moved(*owner_);
    // Stored after the notice, so the rect still has its old place while Moved runs.
    pos = moved;
}

bool Rect::Contains(Vec2 p) const {
    const Vec2 c = WorldPosition();
    const Vec2 s = WorldScale();
    const Vec2 size = Size();
    const Vec2 local = Rotate(p - c, -WorldRotation());
    const float hw = std::abs(size.x * s.x) / 2, hh = std::abs(size.y * s.y) / 2;
    return local.x >= -hw && local.x <= hw && local.y >= -hh && local.y <= hh;
}

Object::Object(std::string n) : name(std::move(n)) { rect.owner_ = this; }

Object::~Object() {
    Expire();
    // Children go before this object's components. Left to member order, the components would be
    // destroyed first.
    children_.clear();
    components_.clear();
}

bool Object::IsShown() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return inWorld_;
}

void Object::SetShown(bool active) {
    if (active_ == active) return;
    // Taken before the flag flips. Below a hidden parent both states are false, so the flag
    // changes but no callbacks run.
    const bool was = IsShown();
    active_ = active;
    if (World::HasCurrent()) World::Current().Changed();
    RefreshShown(was);
}

void Object::RefreshShown(bool wasActive) {
    const bool now = IsShown();
    if (now == wasActive) return;
    // Snapshot: a callback may add components or children.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    std::vector<Ref<Object>> kids;
    for (auto& k : children_) kids.emplace_back(k.get());
    World& world = World::Current();
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        if (c->started_) world.LivenessChanged(c);
        if (now) {
            if (!c->awoken_) {
                // Set before Setup, so a nested refresh caused by Setup does not run it a second
                // time.
                c->awoken_ = true;
                World::Current().WaitForStart(c);
                c->Setup();
            }
            // Checked afresh because Setup may have removed or disabled the component, or hidden
            // the object.
            if (c && r && c->enabled_ && IsShown()) c->OnActivated();
        } else if (c->awoken_ && c->enabled_) {
            c->OnDeactivated();
        }
    }
    // A child whose own flag is on shared this object's old state, so wasActive holds for it too;
    // one switched off was hidden before and stays hidden. A child that a callback moved elsewhere
    // is skipped.
    for (auto& k : kids)
        if (Object* o = k.get(); o && o->parent_ == this && o->active_) o->RefreshShown(wasActive);
}

// Marks the subtree as part of the world but wakes nothing; the callbacks come from RefreshShown.
void Object::EnterWorld() {
    inWorld_ = true;
    for (auto& k : children_) k->EnterWorld();
}

Object* Object::Attach(std::unique_ptr<Object> obj, Object* parent) {
    Object* raw = obj.get();
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        World::Current().AddRoot(std::move(obj));
    }
    // Below a parent outside the world the object is only linked, and nothing in it wakes yet.
    if (!parent || parent->inWorld_) {
        // A fresh subtree has nothing started: the steps keep their order.
        World::Current().Changed();
        // Bring the subtree to life: inactive parts wake when first activated.
        std::vector<Object*> stack{raw};
        // The whole subtree is marked before any Setup runs, so a Setup that searches below itself
        // already finds its active children shown.
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            o->inWorld_ = true;
            for (auto& k : o->children_) stack.push_back(k.get());
        }
        if (raw->IsShown()) {
            raw->inWorld_ = true;
            // RefreshShown compares with "was inactive".
            raw->RefreshShown(false);
        }
    }
    return raw;
}

// Hands ownership to the caller, who must store the result or the object dies with it. Null means
// that no world was there to give up a root.
std::unique_ptr<Object> Object::Detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        std::unique_ptr<Object> self = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (World::HasCurrent()) return World::Current().TakeRoot(this);
    return nullptr;
}

void Object::MoveUnder(Object* parent, Keep keep) {
    // A root already in the world does not stop here when moved to nullptr: it is taken out and
    // added as a root again. A parentless object outside the world is left alone.
    if (parent == parent_ && (parent || !inWorld_)) {
        // Same parent: it still moves to the end of the children.
        if (parent) SetSiblingIndex(parent->ChildCount() - 1);
        return;
    }
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("MoveUnder: " + name + " cannot go below itself");
    // Both values depend on the old parents, so they are read before Detach.
    const Vec2 world = rect.WorldPosition();
    const bool was = IsShown();
    std::unique_ptr<Object> self = Detach();
    if (!self) throw std::logic_error("MoveUnder: " + name + " is not owned");
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        World::Current().AddRoot(std::move(self));
    }
    if (World::HasCurrent()) World::Current().HierarchyChanged();
    // Only the centre is kept; the object's scale and rotation now combine with the new parent's,
    // so its look may change.
    if (keep == Keep::CanvasPlace) rect.SetWorldPosition(world);
    RefreshShown(was);
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index].get();
}

Object* Object::FindChild(const std::string& childName) const {
    // Children waiting to be destroyed are passed over, so a replacement of the same name can be
    // found in the same frame.
    for (auto& c : children_)
        if (c->name == childName && !c->destroyPending_) return c.get();
    return nullptr;
}

Object* Object::Find(const std::string& path) const {
    const Object* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty steps are skipped: "A//B" and "/A/B" both lead to "A/B", and an empty path gives
        // this object.
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(cur);
}

Object& Object::FindOrThrow(const std::string& path) const {
    Object* o = Find(path);
    if (!o) throw SceneError("scene object " + Path() + " has no child " + path);
    return *o;
}

int Object::SiblingIndex() const {
    if (parent_) {
        auto& s = parent_->children_;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == this) return int(i);
        return -1;
    }
    if (!World::HasCurrent()) return -1;
    auto& r = World::Current().Roots();
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].get() == this) return int(i);
    return -1;
}

// Does nothing for a root. The index is clamped and counts positions after the removal: in A B C
// D, moving A to 2 gives B C A D.
void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int cur = SiblingIndex();
    index = std::clamp(index, 0, int(s.size()) - 1);
    if (cur < 0 || cur == index) return;
    auto self = std::move(s[cur]);
    s.erase(s.begin() + cur);
    s.insert(s.begin() + index, std::move(self));
    if (World::HasCurrent()) World::Current().HierarchyChanged();
}

std::string Object::Path() const {
    std::string p = name;
    for (Object* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Component* Object::Add(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (inWorld_ && World::HasCurrent()) World::Current().Changed();
    // On a hidden object the component only joins the list; RefreshShown sets it up when the
    // object is first shown.
    if (IsShown()) {
        Ref<Component> alive(raw);
        raw->awoken_ = true;
        World::Current().WaitForStart(raw);
        raw->Setup();
        if (alive && raw->enabled_ && IsShown()) raw->OnActivated();
    }
    return raw;
}

void Object::Destroy(Object* obj) {
    if (!obj || obj->destroyPending_) return;
    obj->destroyPending_ = true;
    // One going takes no hits from now on.
    World::Current().Changed();
    World::Current().QueueDestroy(obj);
}

// Works from the top for OnDeactivated but from the bottom for OnDestroy: an object's components
// are deactivated, its children are torn down completely, and then its own components get
// OnDestroy and lose their sequences. Components that were never set up get neither callback.
void Object::DestroyNow() {
    const bool active = IsShown();
    struct Teardown {
        // Snapshots: OnDeactivated and OnDestroy may add components or children.
        static void Run(Object& o, bool active) {
            std::vector<Ref<Component>> comps;
            for (auto& c : o.components_) comps.emplace_back(c.get());
            std::vector<Ref<Object>> kids;
            for (auto& k : o.children_) kids.emplace_back(k.get());
            for (auto& r : comps)
                if (Component* c = r.get(); c && active && c->awoken_ && c->enabled_) c->OnDeactivated();
            // A child that a callback moved to another parent is spared.
            for (auto& k : kids)
                if (Object* ch = k.get(); ch && ch->parent_ == &o) Run(*ch, active && ch->active_);
            for (auto& r : comps)
                if (Component* c = r.get()) {
                    if (c->awoken_) c->OnDestroy();
                    c->DestroySequences();
                }
            // Cleared before the notices below, so IsLive is already false when the world hears of
            // each component.
            o.inWorld_ = false;
            for (auto& r : comps)
                if (Component* c = r.get(); c && c->stepping_) World::Current().LivenessChanged(c);
        }
    };
    if (World::HasCurrent()) World::Current().Changed();
    Teardown::Run(*this, active);
    std::unique_ptr<Object> self = Detach();
    // This frees the object itself, so no member may be touched afterwards.
    self.reset();
}

}  // namespace eng
