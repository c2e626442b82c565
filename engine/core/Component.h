#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Clock.h"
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
    // Every frame once started. A class without an Update of its own is
    // found out at the first call here and left out of the frame's updates.
    virtual void Update();
    // When this component's Update next has work of its own if no input
    // comes meanwhile: a moment of game time (Clock::timeExact),
    // Due::kNextFrame (every frame: what a class with an Update says unless
    // it knows better), or Due::kOnInput (it answers only input and what
    // other steps change). A window with nothing due sleeps until input or
    // the earliest due moment instead of stepping every frame.
    virtual double UpdateDue() const;
    virtual void OnDeactivated() {}
    virtual void OnDestroy() {}
    // The language changed (App::ShowLanguage): rewrite the texts this component writes itself.
    virtual void TextsChanged() {}
    // The hit test may find it (a graphic that takes pointer hits), when enabled.
    virtual bool TakesHits() const { return false; }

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

    // The number of this component's class: given to each class when its
    // first component is asked for it, the same for the whole process.
    int ClassId() const {
        if (classId_ < 0) [[unlikely]] classId_ = ClassIdOf(typeid(*this));
        return classId_;
    }
    static int ClassIdOf(const std::type_info& type);
    // The class has been found to have no Update of its own.
    static bool HasNoUpdate(int classId);
    bool Started() const { return started_; }

private:
    friend class Object;
    friend class App;
    friend class World;
    friend struct SequenceState;
    void DestroySequences();

    mutable int classId_ = -1;
    Object* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    // In the world's list of per-frame steps (World::Updating): should be
    // (live, started, its class has an Update) and is held in the list's storage.
    bool stepping_ = false;
    bool listed_ = false;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> hostMethods_;
};

// Type checks by class number. For each type T asked about, a table by
// class number holds where T lies inside a component of that class (or that
// it is not a T); a class's entry is learned the first time one of its
// components is asked, so a check is one table read, never a walk of the
// class tree and never a compare of type names.
namespace cast_detail {
inline constexpr int32_t kUnknown = INT32_MIN;
inline constexpr int32_t kNotA = INT32_MIN + 1;
// Constant-initialised (an empty vector), so reading it needs no guard.
template <class T> struct Table {
    static inline std::vector<int32_t> offsets;
};
template <class T> [[gnu::noinline, gnu::cold]] int32_t Learn(Component* c, int id) {
    auto& table = Table<T>::offsets;
    if (int(table.size()) <= id) table.resize(size_t(id) + 1, kUnknown);
    T* t = dynamic_cast<T*>(c);
    const int32_t offset = t ? int32_t(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotA;
    table[size_t(id)] = offset;
    return offset;
}
}  // namespace cast_detail

// `c` as a T, or nullptr when it is not one (or is null).
template <class T> [[gnu::always_inline]] inline T* As(Component* c) {
    if (!c) return nullptr;
    const int id = c->ClassId();
    const auto& table = cast_detail::Table<T>::offsets;
    int32_t offset = size_t(id) < table.size() ? table[size_t(id)] : cast_detail::kUnknown;
    if (offset == cast_detail::kUnknown) offset = cast_detail::Learn<T>(c, id);
    return offset == cast_detail::kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
template <class T> [[gnu::always_inline]] inline const T* As(const Component* c) { return As<T>(const_cast<Component*>(c)); }

}  // namespace eng
