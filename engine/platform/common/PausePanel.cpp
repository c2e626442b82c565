/*
 * Turns a frame's keys and presses into two flags, panel shown and back requested, and lists what
 * to draw while the panel shows. Take changes the flags and says whether the game is held. A back
 * request goes on holding it until TakeBackRequest clears both flags.
 */
#include "engine/platform/common/PausePanel.h"
#include "engine/assets/TextCatalogue.h"

#include <algorithm>

#include "engine/platform/common/OverlayItems.h"

namespace eng {
namespace {
using overlay::Card;
using overlay::Inside;
using overlay::Label;
}  // namespace

bool PausePanel::Allows(int scene) const { return std::find(scenes_.begin(), scenes_.end(), scene) != scenes_.end(); }

bool PausePanel::Take(const InputFrame& in, bool allowed) {
    const bool wasShown = shown_;
    // Two Escapes in one input leave shown_ as it was; this flag still holds that frame.
    bool toggled = false;
    // Escape closes a shown panel even where pausing is not allowed; opening needs permission and
    // no back request pending.
    for (Key k : in.keysDown)
        if (k == Key::Escape && (shown_ || (allowed && !back_))) {
            shown_ = !shown_;
            toggled = true;
        }
    // Keys are handled first, so an Escape and a press in one input can open the panel and hit a
    // button.
    if (shown_ && in.pointerDown) {
        if (Inside(in.pointer, kResumeCenter, kButtonSize)) {
            shown_ = false;
        } else if (Inside(in.pointer, kBackCenter, kButtonSize)) {
            shown_ = false;
            back_ = true;
        }
    }
    // The frame that opens or closes the panel is the panel's as well: the
    // Escape or the press that did it never reaches the game.
    return wasShown || shown_ || back_ || toggled;
}

bool PausePanel::TakeBackRequest() {
    const bool back = back_;
    back_ = false;
    shown_ = false;
    return back;
}

std::vector<DrawItem> PausePanel::Overlay() const {
    if (!shown_) return {};
    const Color ink{0.2f, 0.12f, 0.1f, 1}, white{1, 1, 1, 1};
    return {
        overlay::Fill({540, 960}, {1080, 1920}, {0, 0, 0, 0.6f}),
        Card({540, 960}, {800, 420}, look_.card, {1, 0.97f, 0.92f, 1}),
        Label(TextCatalogue::Say("pause.title"), {540, 850}, {700, 110}, 72, ink),
        Label(TextCatalogue::Say("pause.still"), {540, 935}, {700, 60}, 40, Color{0.45f, 0.3f, 0.25f, 1}),
        Card(kResumeCenter, kButtonSize, look_.resumeButton, {0.85f, 0.22f, 0.16f, 1}),
        Label(TextCatalogue::Say("pause.resume"), kResumeCenter, kButtonSize, 56, white),
        Card(kBackCenter, kButtonSize, look_.backButton, {0.55f, 0.55f, 0.55f, 1}),
        Label(TextCatalogue::Say("pause.to_start"), kBackCenter, kButtonSize, 50, white),
    };
}

}  // namespace eng
