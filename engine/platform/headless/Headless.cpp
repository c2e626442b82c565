/*
 * Plays an App frame by frame from a script. The tap, hover, key and wait calls all end in Step,
 * which adds the remembered pointer place and held state to that frame's input and hands it to the
 * custom step function if one was given, else to the app. The waits have no timer of their own:
 * they read Clock, which the stepped frames must move on.
 */
#include "engine/platform/headless/Headless.h"

#include <stdexcept>

#include "engine/base/Clock.h"

namespace eng {

void Headless::Step(InputFrame in) {
    in.pointer = pointer_;
    in.pointerHeld = held_;
    if (step_) step_(app_, dt_, in);
    else app_.Step(dt_, in);
}

void Headless::Frame() { Step({}); }

void Headless::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Headless::WaitSeconds(float seconds) {
    // The small slack keeps rounding in the summed frame times from costing one frame more.
    const double end = Clock::timeExact + double(seconds) - 1e-6;
    // Game time frozen for a minute of real time would never get there: stop then.
    double frozenFor = 0;
    do {
        const double before = Clock::timeExact;
        Frame();
        // One moving frame resets the count; at 1/60 s it takes about 3600 frozen frames in a row
        // to give up.
        frozenFor = Clock::timeExact > before ? 0 : frozenFor + dt_;
    } while (Clock::timeExact < end && frozenFor < 60);
}

void Headless::WaitReal(float seconds) {
    const double end = Clock::realTime + double(seconds) - 1e-6;
    do {
        Frame();
    } while (Clock::realTime < end);
}

bool Headless::RunUntil(const std::function<bool()>& done, float maxRealSeconds) {
    const double end = Clock::realTime + double(maxRealSeconds);
    // Asked before the time limit, so a condition met by the last frame still counts.
    while (!done()) {
        if (Clock::realTime >= end) return false;
        Frame();
    }
    return true;
}

Object& Headless::At(const std::string& path) const {
    Object* o = app_.FindPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

void Headless::Tap(const std::string& path) {
    Down(path);
    Up(path);
}

void Headless::Down(const std::string& path) { DownAt(At(path).rect.WorldPosition()); }

void Headless::Up(const std::string& path) { UpAt(At(path).rect.WorldPosition()); }

void Headless::DownAt(Vec2 p) {
    pointer_ = p;
    InputFrame in;
    in.pointerDown = true;
    held_ = true;
    Step(in);
}

void Headless::UpAt(Vec2 p) {
    pointer_ = p;
    InputFrame in;
    in.pointerUp = true;
    held_ = false;
    Step(in);
}

void Headless::Hover(const std::string& path) {
    pointer_ = At(path).rect.WorldPosition();
    Frame();
}

void Headless::Point(Vec2 p) {
    pointer_ = p;
    Frame();
}

void Headless::TapAt(Vec2 p) {
    DownAt(p);
    UpAt(p);
}

void Headless::PressKey(Key key) {
    InputFrame in;
    in.keysDown.push_back(key);
    Step(in);
}

}  // namespace eng
