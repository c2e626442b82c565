#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

enum class Key { Escape, Space, Return, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Other };

// Parse "Escape", "Space", "Return" or a letter A to Z; false for anything else.
bool ParseKey(const std::string& name, Key& out);

// What the front end read for one frame.
struct InputFrame {
    Vec2 pointer;              // canvas pixels
    bool pointerDown = false;  // primary button went down this frame
    bool pointerUp = false;    // primary button went up this frame
    bool pointerHeld = false;  // primary button is down
    std::vector<Key> keysDown; // keys that went down this frame
};

// The input's part of the run state.
struct InputState {
    InputFrame frame;
};

// The input of the current frame, as components read it.
class Input {
public:
    // The pointer went down in this frame.
    static bool PressedThisFrame();
    // The pointer went up in this frame.
    static bool ReleasedThisFrame();
    // The pointer is held down.
    static bool Held();
    // Pointer position in canvas pixels (the canvas is the screen).
    static Vec2 Pointer();
    // `key` went down in this frame.
    static bool KeyPressed(Key key);
    // Some key went down in this frame.
    static bool AnyKeyPressed();

    // The front end hands over the next frame's input.
    static void Set(const InputFrame& frame);
    static const InputFrame& Current();
};

}  // namespace eng
