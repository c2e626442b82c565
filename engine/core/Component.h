#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Object;
class Rect;
class Sequence;
class SequenceHandle;
struct SequenceState;

// Behaviour attached to an object. Lifecycle, in this order: Setup (set-up,
// when the object is first active), OnActivated, Start (before the first
// Update), Update every frame, OnDeactivated, OnDestroy.
class Component : public Lifetime {
public:
    Component();
    ~Component() override;

    // The object this component is attached to.
    Object& object() const { return *owner_; }
    Rect& rect() const;
    bool enabled() const { return enabled_; }
    // Enable or disable; OnActivated/OnDeactivated run when the object is active.
    void SetEnabled(bool enabled);
    // Enabled and the object active in the hierarchy.
    bool IsLive() const;
    bool DestroyPending() const { return destroyPending_; }

    virtual void Setup() {}
    virtual void OnActivated() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroy() {}

    // Run `seq` at once up to its first wait; it lives on this component.
    SequenceHandle StartSequence(Sequence seq);
    // Sequences started here that have not ended.
    int RunningSequences() const;

    // Let the host invoke `method` on this component's object with one string.
    void RegisterHostMethod(const std::string& method, std::function<void(const std::string&)> fn);
    // The host-callable methods of this component.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>>& HostMethods() const {
        return hostMethods_;
    }

    // Ask for this component to go at the end of the frame.
    static void Destroy(Component* c);

private:
    friend class Object;
    friend class App;
    friend struct SequenceState;
    void DestroySequences();

    Object* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> hostMethods_;
};

}  // namespace eng
