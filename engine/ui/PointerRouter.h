#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace eng {

class Drawable;
class Pressable;

// The pointer router's part of the run state.
struct EventState {
    Ref<Object> selected;               // the selected object
    Ref<Object> pressed;                // the object the pointer went down on
    std::vector<Ref<Object>> hovered;   // the objects under the pointer, hit first
    bool held = false;                  // the pointer is down this frame
    // Where the last hit test looked, and the world's change count then: a
    // frame with the pointer where it was and nothing changed walks nothing.
    bool tested = false;
    Vec2 testedAt;
    uint64_t testedChanges = 0;
};

// Pointer events and the selected object (step 2 of the frame).
class PointerRouter {
public:
    // Hover enter/exit, press, selection and click for this frame's input.
    // The hit is tested on a frame with pointer input (moved, down, up) and
    // on one where something changed since the last test (World::Changes);
    // otherwise what the pointer is over stands as it was.
    static void Process();
    // The currently selected object, or nullptr.
    static Object* Selected();
    // Select `obj` (nullptr: nothing).
    static void Select(Object* obj);
    // The look of `obj`'s pressable: Disabled when it does not accept input,
    // Pressed while the press that began on it is held over it, Hover while
    // the pointer is over it (or a child), else Normal. Normal too for an
    // object without an enabled pressable.
    static Look LookOf(const Object& obj);
    // The topmost widget taking pointer hits at `p`, or nullptr.
    static Drawable* HitTest(Vec2 p);
};

// The pointer's state as the looks read it, taken once for a walk that asks
// for many objects' looks (the draw list): the same answers as LookOf
// without going back to the pointer router's handles for every object. Valid
// until the next frame's events or a destroy.
class LookReader {
public:
    LookReader();
    // The look of `obj` whose first enabled pressable is `s` (as LookOf).
    Look Of(const Object& obj, const Pressable& s) const;

private:
    static constexpr int kMaxHovered = 32;
    const Object* pressed_ = nullptr;
    bool held_ = false;
    int hoveredCount_ = 0;
    bool tooDeep_ = false;  // a hover chain longer than the array: ask the handles
    const Object* hovered_[kMaxHovered] = {};
};

}  // namespace eng
