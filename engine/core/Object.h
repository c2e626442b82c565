#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Object;
class Component;

// Where an object sits: its centre relative to its parent's centre, its size,
// scale and rotation. A stretched rect takes its parent's size plus size.
class Rect {
public:
    Vec2 pos;          // centre offset from the parent's centre
    Vec2 size{100, 100};       // size, or growth over the parent's size when stretched
    Vec2 scale{1, 1};
    float rotation = 0;        // degrees, clockwise on screen
    bool stretch = false;

    // Centre in canvas pixels.
    Vec2 WorldPosition() const;
    // Move so the centre lands on `p` (canvas pixels).
    void SetWorldPosition(Vec2 p);
    // Own size, before any scale.
    Vec2 Size() const;
    // Scale with every parent's scale applied.
    Vec2 WorldScale() const;
    // Rotation with every parent's rotation added.
    float WorldRotation() const;
    // True when the canvas point `p` lies inside the drawn rect.
    bool Contains(Vec2 p) const;

private:
    friend class Object;
    Object* owner_ = nullptr;
};

// A rect's values in canvas terms (what the Rect's World* calls give), made
// from its parent's in one step: a walk down the tree carries them along
// instead of climbing to the root for every object.
struct WorldPlace {
    Vec2 position;  // centre, canvas pixels
    Vec2 scale;     // with every parent's scale
    float rotation = 0;  // with every parent's rotation
    Vec2 size;      // own size before scale (Rect::Size)
    // The place of `r` below `parent` (nullptr: a root).
    static WorldPlace Below(const WorldPlace* parent, const Rect& r) {
        if (!parent) return {r.pos, r.scale, r.rotation, r.stretch ? Vec2{0, 0} + r.size : r.size};
        const Vec2 local{r.pos.x * parent->scale.x, r.pos.y * parent->scale.y};
        return {parent->position + Rotate(local, parent->rotation),
                {r.scale.x * parent->scale.x, r.scale.y * parent->scale.y},
                r.rotation + parent->rotation,
                r.stretch ? parent->size + r.size : r.size};
    }
    // As Rect::Contains.
    bool Contains(Vec2 p) const;
};

// A node of the scene: name, active flag, parent, ordered children, a rect
// and components.
class Object : public Lifetime {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    std::string name;
    Rect rect;
    // Survives scene loads (set with App::KeepAcrossScenes).
    bool keepOnLoad = false;

    // Own active flag.
    bool IsShownItself() const { return active_; }
    // Active and every parent active, and part of the loaded world.
    bool IsShown() const;
    // Switch the own active flag; enable/disable calls follow.
    void SetShown(bool active);

    Object* Parent() const { return parent_; }
    // What a move under another parent keeps: the place on the canvas (the
    // object stays where it is seen) or the local position (it goes where
    // that position puts it under the new parent).
    enum class Keep { CanvasPlace, LocalPosition };
    // Move under `parent` (nullptr: a root of the scene), at the end of its
    // children, keeping what `keep` says.
    void MoveUnder(Object* parent, Keep keep = Keep::CanvasPlace);
    int ChildCount() const { return int(children_.size()); }
    // Child at `index`, or nullptr.
    Object* GetChild(int index) const;
    // First direct child called `childName`, or nullptr.
    Object* FindChild(const std::string& childName) const;
    // Descendant by a path of child names "A/B/C"; nullptr when some step is missing.
    Object* Find(const std::string& path) const;
    // Like Find, but a missing step throws a scene error naming the path.
    Object& FindOrThrow(const std::string& path) const;
    int SiblingIndex() const;
    // Move to `index` among the siblings.
    void SetSiblingIndex(int index);
    // Path from the root: "Canvas/Panel_Text/Image_TextBG".
    std::string Path() const;
    // Destroy has been asked for and the end of the frame has not come yet.
    bool DestroyPending() const { return destroyPending_; }

    // First component of type T on this object.
    template <class T> T* Get() const;
    // First component of type T on this object or below (inactive ones only when asked).
    template <class T> T* FindBelow(bool includeInactive = false) const;
    // Every component of type T on this object and below.
    template <class T> std::vector<T*> AllBelow(bool includeInactive = false) const;
    // Add a component; its set-up runs at once when the object is active.
    template <class T, class... Args> T* Add(Args&&... args);
    Component* Add(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }

    // Attach a freshly built object below `parent` (nullptr: scene root) and
    // bring it to life.
    static Object* Attach(std::unique_ptr<Object> obj, Object* parent);
    // Ask for `obj` to go at the end of the frame.
    static void Destroy(Object* obj);

private:
    friend class App;
    friend class Component;
    void EnterWorld();
    void RefreshShown(bool wasActive);
    void DestroyNow();
    std::unique_ptr<Object> Detach();

    bool active_ = true;
    bool inWorld_ = false;
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "engine/core/Component.h"

namespace eng {

template <class T> T* Object::Get() const {
    for (auto& c : components_)
        if (auto* t = As<T>(c.get()); t && !c->DestroyPending()) return t;
    return nullptr;
}

template <class T> T* Object::FindBelow(bool includeInactive) const {
    if (!includeInactive && !IsShown()) return nullptr;
    if (auto* t = Get<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->FindBelow<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::AllBelow(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !IsShown()) return out;
    for (auto& c : components_)
        if (auto* t = As<T>(c.get()); t && !c->DestroyPending()) out.push_back(t);
    for (auto& ch : children_) {
        auto sub = ch->AllBelow<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T, class... Args> T* Object::Add(Args&&... args) {
    return static_cast<T*>(Add(std::make_unique<T>(std::forward<Args>(args)...)));
}

}  // namespace eng
