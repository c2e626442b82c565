#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class Graphic;

// Pointer events and the selected object (step 2 of the frame).
class EventSystem {
public:
    // Hover enter/exit, press, selection and click for this frame's input.
    static void Process();
    // The currently selected object, or nullptr.
    static Object* Selected();
    // Select `obj` (nullptr: nothing).
    static void Select(Object* obj);
    // The topmost widget taking pointer hits at `p`, or nullptr.
    static Graphic* HitTest(Vec2 p);
    // Back to no selection and no hover.
    static void Reset();
};

}  // namespace eng
