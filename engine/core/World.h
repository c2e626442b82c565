#pragma once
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
    // Started components whose class has an Update of its own, in hierarchy
    // order; rebuilt when a component starts or an object moves in the tree.
    const std::vector<Ref<Component>>& Updating();
    void Started(Component* c);
    // The list is made anew at the next look (an object moved, a class without Update found).
    void HierarchyChanged() { updatingInOrder_ = false; }

private:
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<Component>> waitingStart_;
    std::vector<Ref<Component>> updating_;
    bool updatingInOrder_ = true;
};

}  // namespace eng
