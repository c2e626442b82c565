#pragma once
// The front-end core's tests share these: events as a platform hands them
// over, fed in one batch, and what one step handed to the engine.
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/platform/common/FrontendCore.h"

namespace eng::frontendtest {

// One event as a platform hands it over, in window points.
struct Event {
    enum Source { Mouse, Echo, Finger, Key } source;
    PointerAction action = PointerAction::Move;
    Vec2 at;
    int64_t finger = 0;
    eng::Key key = eng::Key::Other;
};
inline Event MouseAt(PointerAction a, Vec2 at) { return {Event::Mouse, a, at}; }
inline Event EchoAt(PointerAction a, Vec2 at) { return {Event::Echo, a, at}; }
inline Event FingerAt(int64_t id, PointerAction a, Vec2 at) { return {Event::Finger, a, at, id}; }
inline Event KeyDown(eng::Key k) { return {Event::Key, PointerAction::Move, {}, 0, k}; }
constexpr auto kDown = PointerAction::Down;
constexpr auto kUp = PointerAction::Up;
constexpr auto kMove = PointerAction::Move;

inline void Feed(FrontendCore& core, const std::vector<Event>& events) {
    for (const Event& e : events) {
        switch (e.source) {
            case Event::Mouse: core.Mouse(e.action, e.at); break;
            case Event::Echo: core.Mouse(e.action, e.at, true); break;
            case Event::Finger: core.Finger(e.action, e.finger, e.at); break;
            case Event::Key: core.KeyDown(e.key); break;
        }
    }
}

// What one step handed to the engine.
struct StepInput {
    bool down = false, up = false, held = false;
    Vec2 pointer;  // canvas pixels
    std::vector<eng::Key> keys;
    bool operator==(const StepInput&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const StepInput& s) {
    o << (s.down ? "down " : "") << (s.up ? "up " : "") << (s.held ? "held " : "") << "at " << s.pointer.x << ","
      << s.pointer.y << " keys " << s.keys.size();
    return o;
}
inline StepInput Read(const InputFrame& in) { return {in.pointerDown, in.pointerUp, in.pointerHeld, in.pointer, in.keysDown}; }
// A step's input: pressed, released, held, where (canvas pixels), keys.
inline StepInput S(bool down, bool up, bool held, Vec2 at, std::vector<eng::Key> keys = {}) {
    return {down, up, held, at, std::move(keys)};
}

}  // namespace eng::frontendtest
