/*
 * Answers input queries from the single frame kept in the current run's state, which stays as it
 * is until the next Set.
 */
#include "engine/base/Input.h"

#include <algorithm>

#include "engine/base/RunPart.h"

namespace eng {
namespace {
const InputFrame& Now() { return RunPart<InputState>::Get().frame; }
}  // namespace

// Names are case-sensitive, and `out` is left untouched on false.
bool ParseKey(const std::string& name, Key& out) {
    if (name == "Escape") { out = Key::Escape; return true; }
    if (name == "Space") { out = Key::Space; return true; }
    if (name == "Return") { out = Key::Return; return true; }
    if (name == "Other") { out = Key::Other; return true; }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Needs A to Z to stay consecutive in Key: "C" gives Key::A + 2.
        out = Key(int(Key::A) + (name[0] - 'A'));
        return true;
    }
    return false;
}

bool Input::PressedThisFrame() { return Now().pointerDown; }
bool Input::ReleasedThisFrame() { return Now().pointerUp; }
bool Input::Held() { return Now().pointerHeld; }
Vec2 Input::Pointer() { return Now().pointer; }
bool Input::KeyPressed(Key key) {
    const auto& keys = Now().keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
// A pointer press counts as a key here.
bool Input::AnyKeyPressed() { return !Now().keysDown.empty() || Now().pointerDown; }
// Replaces the whole frame, so no earlier key press lingers.
void Input::Set(const InputFrame& frame) { RunPart<InputState>::Get().frame = frame; }
const InputFrame& Input::Current() { return Now(); }

}  // namespace eng
