/*
 * Launches the restart scene with an ending number in the store, drives it with keys, taps and
 * waits, and checks which panel shows and whether the app asks to quit. Endings 1 to 6 share four
 * panels, and any other number shows none. Showing a panel empties the store, so an ending has to
 * be seeded again before each launch. Ending 5 runs on a timer instead of input, so its tests
 * advance the clock in steps that add up from the launch, and their checks depend on that order.
 */
#include "ScreensFixture.h"

#include <array>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/ui/Widgets.h"
#include "game/screens/ReStart.h"
#include "game/state/Global.h"

namespace {

using RestartScreen = ScreensFixture;
using eng::Key;

const std::vector<std::string> kPanels{"Panel1", "Panel2", "Panel3", "Panel4"};

struct EndingCase {
    int ending;
    // The one panel that may show; an empty name matches none of kPanels, so all four must then be
    // hidden.
    std::string panel;
    std::vector<Key> ignored;   // keys that must not quit
    std::vector<Key> quitting;  // each, alone, quits
};

TEST_F(RestartScreen, EachEndingShowsItsPanelAndQuitsOnlyOnItsKeys) {
    const std::vector<EndingCase> cases{
        {1, "Panel2", {Key::Space, Key::A, Key::Return}, {Key::Escape}},
        {2, "Panel1", {Key::Space, Key::Q}, {Key::Escape}},
        {3, "Panel2", {Key::Return}, {Key::Escape}},
        {4, "Panel1", {Key::Space}, {Key::Escape}},
        {6, "Panel3", {}, {Key::Escape, Key::Space, Key::Z, Key::Other}},
        {5, "Panel4", {Key::Escape, Key::Space, Key::Return}, {}},
        {0, "", {Key::Escape, Key::Space}, {}},
        {7, "", {Key::Escape, Key::Space}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ending " + std::to_string(c.ending));
        // A quit request would hide the effect of the next key, so each quitting key gets a launch
        // of its own. The extra last pass checks only the panel and the ignored keys, which lets
        // cases without a quitting key run too: ending 6 launches five times, ending 5 once.
        for (size_t k = 0; k <= c.quitting.size(); ++k) {
            Launch(2, {{"ending", c.ending}});
            for (auto& p : kPanels) EXPECT_EQ(Active("Canvas/" + p), p == c.panel) << p;
            for (Key key : c.ignored) {
                head->PressKey(key);
                EXPECT_FALSE(app->QuitRequested()) << int(key);
            }
            if (k == c.quitting.size()) break;
            head->PressKey(c.quitting[k]);
            EXPECT_TRUE(app->QuitRequested()) << int(c.quitting[k]);
        }
    }
}

// On a touch screen a tap quits endings 1 to 4 and their hint says so; with
// no touch a tap does nothing there and the hint names Escape. Escape quits on both.
TEST_F(RestartScreen, ATouchScreenQuitsEndingsOneToFourOnATap) {
    struct Case {
        bool touch;
        int ending;
        bool tapQuits;
        std::string hint;  // the shown panel's hint, or "" for none checked
    };
    const std::vector<Case> cases{
        {true, 1, true, "点一下退出"},   {true, 2, true, "点一下退出"},     {true, 3, true, "点一下退出"},
        {true, 4, true, "点一下退出"},   {true, 5, false, ""},             {true, 0, false, ""},
        {false, 1, false, "按 Esc 键退出"}, {false, 4, false, "按 Esc 键退出"},
        // Ending 6 takes any key or press, touch or not.
        {false, 6, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.touch ? "touch, ending " : "no touch, ending ") + std::to_string(c.ending));
        touchScreen = c.touch;
        Launch(2, {{"ending", c.ending}});
        if (!c.hint.empty()) {
            // Holds only for endings 1 to 4, the ones given a hint here: 1 and 3 share Panel2, 2
            // and 4 share Panel1.
            const std::string panel = c.ending % 2 ? "Panel2" : "Panel1";
            EXPECT_EQ(At("Canvas/" + panel + "/Text_Hint").Get<eng::Text>()->text, c.hint);
        }
        head->TapAt({540, 960});
        EXPECT_EQ(app->QuitRequested(), c.tapQuits);
        // Escape proves something only where the tap left the app running, which here means
        // endings 1 and 4 without touch.
        if (c.ending >= 1 && c.ending <= 4 && !c.tapQuits) {
            head->PressKey(Key::Escape);
            EXPECT_TRUE(app->QuitRequested());
        }
    }
}

TEST_F(RestartScreen, ShowingAPanelFinishesTheEndingAndAnEmptyScreenTouchesNothing) {
    const std::map<std::string, int32_t> progress{{"level", 5}, {"anger", 6}, {"points", 300}, {"props1", 4}};
    for (int ending : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(ending);
        auto seed = progress;
        seed["ending"] = ending;
        Launch(2, seed);
        EXPECT_TRUE(store->All().empty());
        EXPECT_EQ(game::Global::anger, 0);
        EXPECT_EQ(*game::Global::propsCount, (std::array<int32_t, 6>{}));
        EXPECT_EQ(game::BattleLevel::currentLevel(), 0);
    }
    // Ending 9 has no panel, so the progress seeded with it must survive the launch. Clearing
    // first makes sure the values read back come from this seed.
    store->DeleteAll();
    auto seed = progress;
    seed["ending"] = 9;
    Launch(2, seed);
    EXPECT_EQ(store->GetInt("ending"), 9);
    EXPECT_EQ(store->GetInt("level"), 5);
}

class CalmFarewell : public RestartScreen {
protected:
    // Launch on ending 5 with `line` as the farewell, set before the screen starts.
    void LaunchWith(const std::string& line) {
        // Launch would run the first frame itself, too early for the line to be replaced. Here the
        // line goes in after the scene begins and before that frame.
        store->SetInt("ending", 5);
        NewRun();
        app->Begin(2);
        head.emplace(*app);
        app->FindFirst<game::ReStart>(true)->s = line;
        head->Frame();
    }
    std::string Typed() { return At("Canvas/Panel4/Image_text/Text").Get<eng::Text>()->text; }
};

// The box opens at 5 s and the first character comes at 6 s, then one every 0.1 s. Four characters
// end at 6.3 s, the big picture takes over at 6.4 s and the quit follows at 8.4 s. The odd 0.05 s
// in the first wait keeps each check between two changes. The line mixes Chinese and Latin
// letters, so stepping by bytes instead of characters would fail at "再".
TEST_F(CalmFarewell, TypesTheLineOneCharacterAtATimeThenQuitsTwoSecondsAfterTheLast) {
    LaunchWith("再见ab");
    EXPECT_FALSE(Active("Canvas/Panel4/Image"));
    EXPECT_FALSE(Active("Canvas/Panel4/Image_text"));
    head->WaitSeconds(5.05f);
    EXPECT_TRUE(Active("Canvas/Panel4/Image"));
    EXPECT_TRUE(Active("Canvas/Panel4/Image_text"));
    EXPECT_EQ(Typed(), "");
    head->WaitSeconds(1.0f);
    EXPECT_EQ(Typed(), "再");
    head->WaitSeconds(0.1f);
    EXPECT_EQ(Typed(), "再见");
    head->WaitSeconds(0.2f);
    EXPECT_EQ(Typed(), "再见ab");
    EXPECT_TRUE(Active("Canvas/Panel4/Image_text"));
    head->WaitSeconds(0.1f);
    EXPECT_FALSE(Active("Canvas/Panel4/Image_text"));
    EXPECT_TRUE(Active("Canvas/Panel4/Image_Big"));
    EXPECT_FALSE(At("Canvas/Panel4/Image").Get<eng::Animator>()->enabled());
    // The big picture carries the farewell's words until the app quits.
    EXPECT_TRUE(Active("Canvas/Panel4/Image_Big/Words/Text"));
    EXPECT_EQ(At("Canvas/Panel4/Image_Big/Words/Text").Get<eng::Text>()->text,
              eng::TextCatalogue::Say("restart.goodbye"));
    head->WaitSeconds(1.9f);
    EXPECT_TRUE(Active("Canvas/Panel4/Image_Big/Words/Text"));
    EXPECT_FALSE(app->QuitRequested());
    head->WaitSeconds(0.1f);
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(CalmFarewell, AnEmptyLineGoesStraightToTheBigPicture) {
    LaunchWith("");
    // With nothing to type, the box still stands empty for its one second. The big picture then
    // comes at 6 s and the quit at 8 s, so the last two waits check at 7.95 s and 8.05 s.
    head->WaitSeconds(5.05f);
    EXPECT_TRUE(Active("Canvas/Panel4/Image_text"));
    head->WaitSeconds(1.0f);
    EXPECT_FALSE(Active("Canvas/Panel4/Image_text"));
    EXPECT_TRUE(Active("Canvas/Panel4/Image_Big"));
    head->WaitSeconds(1.9f);
    EXPECT_FALSE(app->QuitRequested());
    head->WaitSeconds(0.1f);
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(CalmFarewell, TheAuthoredLineQuitsByItselfAndNoKeyQuitsEarly) {
    Launch(2, {{"ending", 5}});
    const std::string line = app->FindFirst<game::ReStart>(true)->s;
    ASSERT_FALSE(line.empty());
    // At 6.2 s the box is up and typing has begun, so the keys arrive in the middle of the
    // farewell.
    head->WaitSeconds(6.2f);
    head->PressKey(Key::Escape);
    head->PressKey(Key::Space);
    EXPECT_FALSE(app->QuitRequested());
    EXPECT_TRUE(head->RunUntil([&] { return app->QuitRequested(); }, 30));
    // The text can still be read after its box is hidden, and it must hold the whole line, not one
    // cut short by the keys.
    EXPECT_EQ(Typed(), line);
}

}  // namespace
