#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/app/App.h"
#include "engine/base/Input.h"

namespace eng {

// Drives an App without a window: fixed 1/60 s frames and scripted pointer
// and keys. Tests and the scenario runner play through it.
class Headless {
public:
    // How one frame reaches the app: the default calls app.Step(dt, input); a
    // front end may also poll its window and draw around that call.
    using StepFn = std::function<void(App& app, float dt, const InputFrame& input)>;

    explicit Headless(App& app, float frameSeconds = 1.0f / 60.0f, StepFn step = {})
        : app_(app), dt_(frameSeconds), step_(std::move(step)), pointer_(app.Config().canvas * 0.5f) {}

    // One frame with the pointer where it is and nothing pressed.
    void Frame();
    // `n` frames.
    void Frames(int n);
    // Frames until `seconds` of game time have passed (at least one frame).
    void WaitSeconds(float seconds);
    // Frames for `seconds` of real frame time (game time may stand still).
    void WaitReal(float seconds);
    // Frames until `done()` holds; false when `maxRealSeconds` of real time ran out first.
    bool RunUntil(const std::function<bool()>& done, float maxRealSeconds = 60);

    // The object at `path` (App::FindPath); throws std::runtime_error naming the path when missing.
    Object& At(const std::string& path) const;
    // Pointer to the centre of `path`; down for one frame, then up for one frame.
    void Tap(const std::string& path);
    // Pointer down (or up) at the centre of `path`, one frame.
    void Down(const std::string& path);
    void Up(const std::string& path);
    // Pointer to the centre of `path`, one frame.
    void Hover(const std::string& path);
    // Pointer to canvas point `p`, one frame.
    void Point(Vec2 p);
    // Pointer down then up at canvas point `p` (two frames).
    void TapAt(Vec2 p);
    // Pointer down (or up) at canvas point `p`, one frame.
    void DownAt(Vec2 p);
    void UpAt(Vec2 p);
    // `key` goes down in the next frame (one frame).
    void PressKey(Key key);

    Vec2 pointer() const { return pointer_; }
    App& app() const { return app_; }

private:
    void Step(InputFrame in);

    App& app_;
    float dt_;
    StepFn step_;
    Vec2 pointer_;  // starts in the middle of the canvas
    bool held_ = false;
};

}  // namespace eng
