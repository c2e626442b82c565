#include "engine/core/Input.h"

#include <algorithm>

namespace eng {
namespace {
InputFrame current;
}

bool ParseKey(const std::string& name, Key& out) {
    if (name == "Escape") { out = Key::Escape; return true; }
    if (name == "Space") { out = Key::Space; return true; }
    if (name == "Return") { out = Key::Return; return true; }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        out = Key(int(Key::A) + (name[0] - 'A'));
        return true;
    }
    return false;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && current.pointerDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && current.pointerUp; }
bool Input::GetMouseButton(int button) { return button == 0 && current.pointerHeld; }
Vec2 Input::mousePosition() { return current.pointer; }
bool Input::GetKeyDown(Key key) {
    return std::find(current.keysDown.begin(), current.keysDown.end(), key) != current.keysDown.end();
}
bool Input::anyKeyDown() { return !current.keysDown.empty() || current.pointerDown; }
void Input::Set(const InputFrame& frame) { current = frame; }
void Input::Reset() { current = InputFrame{}; }
const InputFrame& Input::Current() { return current; }

}  // namespace eng
