/*
 * Holds the input of one frame, replaced as a whole by Set, and answers every query from it, so
 * answers stay the same until the next Set.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace eng {
namespace {
InputFrame current;
}

// On failure `out` is left untouched. Lowercase letters are not accepted.
bool ParseKey(const std::string& name, Key& out) {
    if (name == "Escape") { out = Key::Escape; return true; }
    if (name == "Space") { out = Key::Space; return true; }
    if (name == "Return") { out = Key::Return; return true; }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Needs the letter keys to be consecutive in Key: "C" gives Key::A + 2.
        out = Key(int(Key::A) + (name[0] - 'A'));
        return true;
    }
    return false;
}

bool Input::PressedThisFrame() { return current.pointerDown; }
bool Input::ReleasedThisFrame() { return current.pointerUp; }
bool Input::Held() { return current.pointerHeld; }
Vec2 Input::Pointer() { return current.pointer; }
bool Input::KeyPressed(Key key) {
    return std::find(current.keysDown.begin(), current.keysDown.end(), key) != current.keysDown.end();
}
bool Input::AnyKeyPressed() { return !current.keysDown.empty() || current.pointerDown; }
void Input::Set(const InputFrame& frame) { current = frame; }
void Input::Reset() { current = InputFrame{}; }
const InputFrame& Input::Current() { return current; }

}  // namespace eng
