#pragma once
// The browser page's own cards, drawn by the game in the game's look (the
// cards and buttons of its catalogue, as the pause panel's): the card a run
// ends on, since a page cannot close itself, and the card that asks a phone
// held sideways to be turned upright. Their words come from the text
// catalogue, in the run's language.
#include <vector>

#include "engine/base/Input.h"
#include "engine/platform/common/PausePanel.h"
#include "engine/render/DrawList.h"

namespace eng {

// "谢谢游玩" and "再玩一次" over the last picture of a run that was left
// (是 on the exit prompt): the run is over, and the button starts a new one
// from the start screen.
class ThanksCard {
public:
    explicit ThanksCard(PauseLook look = {}) : look_(std::move(look)) {}

    // Whether a frame's input pressed "再玩一次".
    static bool PlayAgain(const InputFrame& in);
    // What to draw over the canvas, in canvas pixels.
    std::vector<DrawItem> Overlay() const;

    static constexpr Vec2 kCardCenter{540, 960}, kCardSize{800, 420}, kButtonCenter{540, 1050}, kButtonSize{380, 120};

private:
    PauseLook look_;
};

// "请把手机竖过来", laid out in a room of its own (kRoom, landscape) that is
// fitted into the whole window, not the portrait canvas, so it reads at a
// size a sideways phone shows well.
class TurnCard {
public:
    explicit TurnCard(PauseLook look = {}) : look_(std::move(look)) {}

    // What to draw, in pixels of kRoom.
    std::vector<DrawItem> Overlay() const;

    static constexpr Vec2 kRoom{1920, 1080};

private:
    PauseLook look_;
};

}  // namespace eng
