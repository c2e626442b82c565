/*
 * Drives the pause panel one frame at a time. Take gets a frame's input and whether pausing is
 * allowed, and returns whether the game is held for that frame; Shown, BackRequested and Overlay
 * then tell the state it left. The panel keeps that state between frames, so the order of the
 * frames matters.
 */
#include "engine/platform/common/PausePanel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/assets/TextCatalogue.h"

namespace eng {
namespace {

InputFrame Keys(std::vector<Key> keys) {
    InputFrame in;
    in.keysDown = std::move(keys);
    return in;
}
// The first frame of a press: the pointer has just gone down, so it counts as held too.
InputFrame PressAt(Vec2 p) {
    InputFrame in;
    in.pointer = p;
    in.pointerDown = in.pointerHeld = true;
    return in;
}

bool Shows(const PausePanel& p, const std::string& text) {
    for (const DrawItem& d : p.Overlay())
        if (d.kind == DrawItem::Kind::Text && d.text == text) return true;
    return false;
}

// Frame after frame: what the panel does with each frame's input.
TEST(PausePanel, EscapeHoldsTheGameUntilEscapeOrResume) {
    // held is what Take returns, shown is the state after it. They differ on the frame that closes
    // the panel: it is still held, so the Escape or press that closed it does not reach the game,
    // which runs again from the next frame.
    struct Frame {
        InputFrame in;
        // Only opening needs this. A panel already up stays up and goes on holding the game when
        // it turns false.
        bool allowed;
        bool held, shown, back;
    };
    const InputFrame none;
    const Vec2 elsewhere{540, 400};
    const struct {
        const char* what;
        std::vector<Frame> frames;
    } cases[] = {
        {"nothing pressed", {{none, true, false, false, false}}},
        {"a screen that may not pause keeps its Escape", {{Keys({Key::Escape}), false, false, false, false}}},
        {"Escape, then Escape again",
         {{Keys({Key::Escape}), true, true, true, false},
          {none, true, true, true, false},
          {Keys({Key::Escape}), true, true, false, false},
          {none, true, false, false, false}}},
        {"resume",
         {{Keys({Key::Escape}), true, true, true, false},
          {PressAt(PausePanel::kResumeCenter), true, true, false, false},
          {none, true, false, false, false}}},
        {"back to the start",
         {{Keys({Key::Escape}), true, true, true, false}, {PressAt(PausePanel::kBackCenter), true, true, false, true}}},
        {"presses beside the buttons and other keys leave it up",
         {{Keys({Key::Escape}), true, true, true, false},
          {PressAt(elsewhere), true, true, true, false},
          {Keys({Key::Space, Key::Return, Key::A}), true, true, true, false},
          {PressAt(PausePanel::kResumeCenter + Vec2{0, 100}), true, true, true, false}}},
        {"a press with no panel is the game's",
         {{PressAt(PausePanel::kBackCenter), true, false, false, false}}},
        {"the panel stays up when the screen stops allowing it (the host's ad)",
         {{Keys({Key::Escape}), true, true, true, false}, {none, false, true, true, false}}},
        {"Escape twice in one frame opens and closes",
         {{Keys({Key::Escape, Key::Escape}), true, true, false, false}, {none, true, false, false, false}}},
    };
    for (const auto& c : cases) {
        // A new panel for each case, so no pause or back request carries over. The scene list
        // plays no part here, as the table says what is allowed.
        PausePanel p({1});
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            EXPECT_EQ(p.Take(f.in, f.allowed), f.held) << c.what << ", frame " << i;
            EXPECT_EQ(p.Shown(), f.shown) << c.what << ", frame " << i;
            // Looks at the request without clearing it, unlike TakeBackRequest.
            EXPECT_EQ(p.BackRequested(), f.back) << c.what << ", frame " << i;
        }
    }
}

// The request is handed out once. A second ask gets false, and an empty frame afterwards is not
// held, so the next run does not start paused.
TEST(PausePanel, BackIsTakenOnceAndTheNextRunStartsUnpaused) {
    PausePanel p({1});
    p.Take(Keys({Key::Escape}), true);
    p.Take(PressAt(PausePanel::kBackCenter), true);
    EXPECT_TRUE(p.TakeBackRequest());
    EXPECT_FALSE(p.TakeBackRequest());
    EXPECT_FALSE(p.Shown());
    EXPECT_FALSE(p.Take(InputFrame{}, true));
}

TEST(PausePanel, ScenesAndLook) {
    // The panel's words are the game's catalogue's, in the language shown.
    AppConfig config;
    config.assetsDir = TT_ASSETS_DIR;
    App app(config);
    PausePanel p({1, 3}, PauseLook{"card", "resume", "back"});
    EXPECT_TRUE(p.Allows(1));
    EXPECT_TRUE(p.Allows(3));
    EXPECT_FALSE(p.Allows(0));
    EXPECT_FALSE(p.Allows(2));
    // Nothing is drawn until Escape opens the panel.
    EXPECT_TRUE(p.Overlay().empty());
    p.Take(Keys({Key::Escape}), true);
    EXPECT_TRUE(Shows(p, "暂停"));
    EXPECT_TRUE(Shows(p, "继续"));
    EXPECT_TRUE(Shows(p, "回到开始"));
    // The language changes while the panel is up, and no Take follows: the next Overlay must
    // already have the new words.
    ASSERT_TRUE(TextCatalogue::SetLanguage("en"));
    EXPECT_TRUE(Shows(p, "Paused"));
    EXPECT_TRUE(Shows(p, "Resume"));
    std::vector<std::string> sprites;
    for (const DrawItem& d : p.Overlay())
        if (d.kind != DrawItem::Kind::Text && !d.sprite.empty()) sprites.push_back(d.sprite);
    EXPECT_EQ(sprites, (std::vector<std::string>{"card", "resume", "back"}));
}

}  // namespace
}  // namespace eng
