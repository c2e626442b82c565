#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RunPart.h"
#include "engine/core/Object.h"

namespace eng {

// The loaded objects of a run: the roots in hierarchy order and the destroys
// asked for in this frame. It is the world's part of the run state.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current run's world; a logic error outside every run.
    static World& Current() { return RunPart<World>::InRun(); }
    static bool HasCurrent() { return RunPart<World>::Bound(); }

    // Root objects, in hierarchy order.
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
    // Every loaded object, depth first in hierarchy order.
    std::vector<Object*> AllObjects(bool includeInactive = true) const;
    // First object called `name` anywhere (hierarchy order, active or not).
    Object* FindByName(const std::string& name) const;
    // First component of type T among the loaded objects.
    template <class T> T* FindFirst(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (auto* t = r->FindBelow<T>(includeInactive)) return t;
        return nullptr;
    }

    // Root list management for Object.
    void AddRoot(std::unique_ptr<Object> obj, int index = -1);
    std::unique_ptr<Object> TakeRoot(Object* obj);

    // Destroys asked for in this frame, done at its end.
    void QueueDestroy(Object* obj) { destroyObjects_.emplace_back(obj); }
    void QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }
    bool DestroysQueued() const { return !destroyObjects_.empty() || !destroyComponents_.empty(); }
    // Hand over what is queued, and queue anew.
    std::vector<Ref<Component>> TakeQueuedComponents() { return std::exchange(destroyComponents_, {}); }
    std::vector<Ref<Object>> TakeQueuedObjects() { return std::exchange(destroyObjects_, {}); }

    // Components that have been set up and not started: Start looks only here.
    void WaitForStart(Component* c) { waitingStart_.emplace_back(c); }
    std::vector<Ref<Component>>& WaitingStart() { return waitingStart_; }
    // The per-frame steps: the live components (enabled, on a shown object,
    // started, not going) whose class has an Update of its own, in hierarchy
    // order. A component joins when it starts or comes to life and leaves
    // when it stops being live, so a frame looks at these alone, whatever
    // rests around them. Joins and leaves asked for while the frame's updates
    // run land at the next look, and the storage is only rewritten there.
    const std::vector<Ref<Component>>& Updating();
    // `c` started: it joins the steps when live.
    void Started(Component* c) { LivenessChanged(c); }
    // `c` (started) may have come to life or stopped being live.
    void LivenessChanged(Component* c);
    // An object moved in the tree: the steps are put in order anew at the next look.
    void HierarchyChanged() {
        stepsInOrder_ = false;
        Changed();
    }
    // Something that may lie under a resting pointer changed (an object
    // attached, gone, shown, hidden, moved; a component added, gone,
    // enabled, disabled; a rect moved by the engine). Changes() counts them.
    void Changed() { ++changes_; }
    uint64_t Changes() const { return changes_; }
    // A rect of `o` moved: a change when `o` or something shown below it takes hits.
    void Moved(const Object& o);
    // `a` comes before `b` in hierarchy order (depth first; on one object,
    // in the order of its components). Both lie in this world.
    bool Before(const Component* a, const Component* b) const;
    bool Before(const Object* a, const Object* b) const;

private:
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<Component>> waitingStart_;
    std::vector<Ref<Component>> updating_;
    std::vector<Ref<Component>> joining_;  // live since the last look, not yet in updating_
    bool leaving_ = false;                 // some listed component is no longer live
    bool stepsInOrder_ = true;
    uint64_t changes_ = 0;
};

}  // namespace eng
