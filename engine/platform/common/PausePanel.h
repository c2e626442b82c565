#pragma once
#include <string>
#include <vector>

#include "engine/base/Input.h"
#include "engine/render/DrawList.h"

namespace eng {

// The pictures the panel is drawn with (sprite names of the game's
// catalogue, so it looks like the game's own cards); empty: plain rects.
struct PauseLook {
    std::string card;          // 800 x 420
    std::string resumeButton;  // 308 x 110
    std::string backButton;
};

// Escape on a screen that may be paused holds the game behind a small panel.
// While it shows the front end does not step the app at all, so game time,
// waits, timers and sequences stand still and no input reaches the game
// (the time scale is never touched). Escape again or "继续" lets the game go
// on; "回到开始" asks the front end to end the run and start again from the
// start screen, as closing and reopening the game would.
class PausePanel {
public:
    // `scenes`: the scene numbers of the screens that may be paused.
    explicit PausePanel(std::vector<int> scenes, PauseLook look = {})
        : scenes_(std::move(scenes)), look_(std::move(look)) {}

    // Whether the screen with this scene number may be paused.
    bool Allows(int scene) const;
    // Take a frame's input; `allowed`: the game may be paused now (a screen
    // that allows it, no prompt of the host's up). True when the game is held
    // this frame: it must not be stepped and gets none of this input.
    bool Take(const InputFrame& in, bool allowed);
    bool Shown() const { return shown_; }
    // "回到开始" was pressed; reading it clears it and the panel.
    bool BackRequested() const { return back_; }
    bool TakeBackRequest();
    // What to draw over the canvas while it shows, in canvas pixels.
    std::vector<DrawItem> Overlay() const;

    // The buttons, in canvas pixels (tests tap them).
    static constexpr Vec2 kResumeCenter{360, 1060}, kBackCenter{720, 1060}, kButtonSize{308, 110};

private:
    std::vector<int> scenes_;
    PauseLook look_;
    bool shown_ = false;
    bool back_ = false;
};

}  // namespace eng
