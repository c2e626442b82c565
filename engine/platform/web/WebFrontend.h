#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/platform/common/Damage.h"
#include "engine/platform/common/FrontendCore.h"
#include "engine/platform/common/PageCards.h"
#include "engine/platform/common/PictureRules.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/render/DrawList.h"

namespace eng {

// The game in a browser page: the page calls Frame once per animation frame
// and hands over pointer events as they come; the shared front-end core
// (FrontendCore) turns them into the app's input, steps it (not at all while
// it rests) and says when to draw. The draw list is drawn on the page's canvas (library.js) at the
// device's pixel ratio, letterboxed inside the safe area with the game's
// backdrop around it, when the core says so or a picture arrived.
//
// A page is held (hidden, or a phone turned sideways, which shows the turn
// card): nothing steps, nothing sounds, input is dropped. A run that asks to
// end (是 on the exit prompt) ends behind the thanks card, whose button asks
// the program for a new run (PlayAgainAsked).
class WebFrontend {
public:
    static constexpr uint64_t kEvictAfterDraws = 180;

    // `look`: the game's card and button pictures for the page's own cards.
    WebFrontend(App& app, SpriteCatalogue sprites, PauseLook look = {});

    // A pointer event at a CSS pixel of the canvas: the mouse (only its left
    // button comes as Down and Up), or a finger (`finger` the page's pointer id).
    void Mouse(PointerAction action, Vec2 css);
    void Finger(PointerAction action, int64_t finger, Vec2 css);
    void KeyDown(Key key) { core_.KeyDown(key); }
    // One animation frame: `now` in seconds of the page's clock, the canvas's
    // size in CSS pixels and in backing (device) pixels; `standIn` the page's
    // stand-in host when it is in use (its filter, its overlay drawn over the
    // game, its prompt's answer). Once the run was left it shows the thanks
    // card until its button asks for a new run.
    void Frame(double now, Vec2 css, Vec2 backing, DesktopHost* standIn);
    // Seconds from `now` (the page's clock) until the next frame has
    // anything to do: 0 while anything runs (every animation frame),
    // infinity when only the page's news (input, a picture, a resize, a
    // host's message, shown again) can change what it shows. The page asks
    // for no animation frame until then.
    double Wait(double now) const;
    // The page was hidden or shown again; a phone held sideways or upright.
    // Either holds the game; once neither does, the next frame starts a
    // fresh beat, and what arrived meanwhile is dropped.
    void SetHidden(bool hidden);
    void SetTurned(bool turned);
    // Backing pixels at the canvas's edges the game keeps clear of (a notch).
    void SetSafeArea(Insets backing);
    bool Held() const { return hidden_ || turned_; }
    bool Turned() const { return turned_; }
    // The run was left: the thanks card shows.
    bool Thanked() const { return thanked_; }
    // The thanks card's button was pressed: the program starts a new run.
    bool PlayAgainAsked() const { return playAgain_; }
    // The page's own cards showing now (the thanks card's, then the turn card's items).
    std::vector<DrawItem> CardsShown() const;
    // The app was changed outside a frame (a test's hook): the next frame
    // steps and draws even when the core rests.
    void Wake() { core_.Invalidate(); }
    // Draw what was drawn last again, whole, now (a test compares the pixels
    // of the kept canvas with a whole draw of the same list).
    void DrawWholeAgain();
    // The page's streamed files have all arrived: a picture may be read now.
    void Streamed() { streamed_ = true; }

    uint64_t FramesDrawn() const { return framesDrawn_; }
    long FramesStepped() const { return framesStepped_; }
    Letterbox Box() const { return core_.Box(); }

private:
    struct Block {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int width = 0, skip = 0;
        uint64_t lastUsed = 0;
    };
    void Resume();
    void Hold(bool was);
    void Draw(const std::vector<DrawItem>& overlay, bool whole);
    // Drawn in `box`: the game's letterbox, or the turn card's room.
    void DrawItems(std::span<const DrawItem> items, const Letterbox& box);
    // The window pixels item `d` may touch: its rect turned, and a text's block.
    eng::Box DrawnBounds(const DrawItem& d, const Letterbox& box);
    // False while the page still waits for `sprite`'s file (streamed after the start).
    bool Arrived(const std::string& sprite);
    void DrawImage(const DrawItem& d, const Letterbox& box);
    bool DrawSliced(const DrawItem& d, const Letterbox& box);
    void DrawText(const DrawItem& d, const Letterbox& box);
    int FittedSize(const std::string& text, const TextRoom& room);
    const Block& Layout(const std::string& text, int px, int wrapWidth);

    App& app_;
    SpriteCatalogue sprites_;
    // Which pictures may be drawn and where: the window's rules; the page rasterises.
    PictureRules pictures_;
    FrontendCore core_;
    ThanksCard thanks_;
    TurnCard turn_;
    bool restart_ = true;
    Vec2 css_, backing_;
    bool wholeNext_ = true;
    bool streamed_ = false;
    // What the kept canvas shows: the last list drawn, scene then overlay.
    std::vector<DrawItem> lastDrawn_;
    Insets safe_;
    bool hidden_ = false, turned_ = false;
    bool thanked_ = false, playAgain_ = false;
    // The page's own picture changed (held, turned, the thanks card): draw it whole.
    bool redraw_ = false;
    uint64_t framesDrawn_ = 0;
    long framesStepped_ = 0;
    std::map<std::tuple<std::string, int, int>, Block> blocks_;
    std::map<std::tuple<std::string, int, int, int, int>, int> fitted_;
};

}  // namespace eng
