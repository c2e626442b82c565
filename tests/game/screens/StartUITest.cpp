#include "ScreensFixture.h"

#include "engine/base/Log.h"
#include "engine/ui/Widgets.h"
#include "game/screens/StartUI.h"
#include "game/state/Global.h"

namespace {

using StartScreen = ScreensFixture;

TEST_F(StartScreen, FirstStartMakesTheKeptObjectsOnceAndAReturnNeitherRemakesNorRereads) {
    Launch(0, {{"points", 120}, {"props0", 3}});
    for (const char* name : {"GameOver", "ADSS", "Global"}) {
        ASSERT_EQ(Count(name), 1) << name;
        EXPECT_TRUE(app->FindByName(name)->keepOnLoad) << name;
    }
    EXPECT_EQ(At("Canvas/Panel_Shop/Points/Text").Get<eng::Text>()->text, "积分：120");

    // The store changes behind the game's back; the shop must keep showing memory.
    store->SetInt("points", 999);
    store->SetInt("props0", 7);
    eng::Scenes::LoadScene(0);
    head->Frames(2);
    for (const char* name : {"GameOver", "ADSS", "Global"}) EXPECT_EQ(Count(name), 1) << name;
    EXPECT_EQ(Count("Canvas"), 1);
    EXPECT_EQ(At("Canvas/Panel_Shop/Points/Text").Get<eng::Text>()->text, "积分：120");
    // The store now holds 7 for props0, so the 3 shown here can only be the count loaded at
    // launch.
    EXPECT_EQ(At("Canvas/Panel_Shop/Shop/Slot0/Text").Get<eng::Text>()->text, "拥有:3");
}

TEST_F(StartScreen, OpensOnTheMainPanelWithTheTomato) {
    Launch();
    EXPECT_TRUE(Active("Canvas/Panel_Main"));
    EXPECT_TRUE(Active("Canvas/Panel/tomato"));
    EXPECT_FALSE(Active("Canvas/Panel/tomato_away"));
    EXPECT_FALSE(Active("Canvas/Panel_Shop"));
    EXPECT_FALSE(Active("Canvas/Panel_Loading"));
    EXPECT_FALSE(Active("Canvas/Panel_Top/Tip"));
}

TEST_F(StartScreen, ShopAsksForItsAdAndOpensAtOnce) {
    Launch();
    head->Tap("Canvas/Panel_Main/Shop");
    EXPECT_EQ(Requests("ShowShopAD"), 1);
    EXPECT_TRUE(Active("Canvas/Panel_Shop"));
    EXPECT_FALSE(Active("Canvas/Panel_Main"));
    // The title would show cut in half above the shop's card.
    EXPECT_FALSE(Active("Canvas/Panel/Text_Title"));
}

TEST_F(StartScreen, ReturnHidesATipThatIsStillShown) {
    Launch();
    head->Tap("Canvas/Panel_Main/Shop");
    head->Hover("Canvas/Panel_Shop/Shop/Slot2");
    ASSERT_TRUE(Active("Canvas/Panel_Top/Tip"));
    // A touch screen sends no pointer exit before the press on the return button.
    At("Canvas/Panel_Shop/Button_Return").Get<eng::Button>()->onClick.Fire();
    head->Frame();
    EXPECT_FALSE(Active("Canvas/Panel_Top/Tip"));
    EXPECT_FALSE(Active("Canvas/Panel_Shop"));
    EXPECT_TRUE(Active("Canvas/Panel_Main"));
    EXPECT_TRUE(Active("Canvas/Panel/Text_Title"));
    EXPECT_TRUE(Active("Canvas/Panel/tomato"));
}

TEST_F(StartScreen, ThePriceTipFollowsThePointerOnlyWhileShown) {
    Launch();
    head->Tap("Canvas/Panel_Main/Shop");
    const eng::Vec2 slot = At("Canvas/Panel_Shop/Shop/Slot1").rect.WorldPosition();
    // The first point brings the pointer onto the slot and the second moves it there, so the tip
    // must end at the slot's position plus 80 and 30, not plus 60 and minus 40.
    head->Point({slot.x + 60, slot.y - 40});
    head->Point({slot.x + 80, slot.y + 30});
    const eng::Vec2 tip = At("Canvas/Panel_Top/Tip").rect.WorldPosition();
    EXPECT_FLOAT_EQ(tip.x, slot.x + 80);
    EXPECT_FLOAT_EQ(tip.y, slot.y + 30);

    head->Point({540, 1880});
    head->Point({500, 1870});
    EXPECT_FALSE(Active("Canvas/Panel_Top/Tip"));
    // Had the hidden tip gone on following, its x would now be that of the last point, 500.
    EXPECT_FLOAT_EQ(At("Canvas/Panel_Top/Tip").rect.WorldPosition().x, slot.x + 80);
}

TEST_F(StartScreen, ExitAsksTheHostAndChangesNothing) {
    Launch();
    head->Tap("Canvas/Panel_Main/EXIT");
    EXPECT_EQ(Requests("GameExit"), 1);
    EXPECT_TRUE(Active("Canvas/Panel_Main"));
    // The request goes to the host alone: unlike Escape on the restart screen, EXIT does not make
    // the app itself ask to quit.
    EXPECT_FALSE(app->QuitRequested());
}

TEST_F(StartScreen, EnterShowsTheLoadingPanelAndLoadsThePlaySceneTwoSecondsLater) {
    Launch();
    head->Tap("Canvas/Panel_Main/Enter");
    EXPECT_FALSE(Active("Canvas/Panel_Main"));
    EXPECT_FALSE(Active("Canvas/Panel/tomato"));
    EXPECT_TRUE(Active("Canvas/Panel_Loading"));
    head->WaitSeconds(1.9f);
    EXPECT_EQ(app->SceneNumber(), 0);
    head->WaitSeconds(0.2f);
    EXPECT_EQ(app->SceneNumber(), 1);
}

TEST_F(StartScreen, WithNoEndingStoredTheRouteIsNotArmed) {
    // An ending number that names no ending is none: sending the player to an
    // empty restart screen would bring them back to it on every launch.
    for (int32_t ending : {0, 7, -1, INT32_MAX}) {
        SCOPED_TRACE(ending);
        Launch(0, {{"ending", ending}, {"level", 2}});
        EXPECT_NE(app->FindPath("Canvas/Panel/tomato"), nullptr);
        head->Tap("Canvas/Panel_Main/Enter");
        head->WaitSeconds(2.1f);
        EXPECT_EQ(app->SceneNumber(), 1);
        EXPECT_EQ(game::BattleLevel::currentLevel(), 2);
    }
}

// A bad ending number is read, and logged, once for each visit of the start
// screen, however long the screen stands: never a line per frame.
TEST_F(StartScreen, AnEndingThatNamesNoneIsLoggedOncePerVisit) {
    for (int32_t ending : {7, -1, INT32_MAX}) {
        SCOPED_TRACE(ending);
        Launch(0, {{"ending", ending}});
        const std::string found = "ending=" + std::to_string(ending);
        auto lines = [&] {
            const auto& log = eng::Log::Lines();
            return std::count_if(log.begin(), log.end(),
                                 [&](const std::string& l) { return l.find(found) != std::string::npos; });
        };
        head->WaitSeconds(10);
        EXPECT_EQ(lines(), 1);
        // Into the play scene and back to the start screen: one more visit, one more line.
        head->Tap("Canvas/Panel_Main/Enter");
        head->WaitSeconds(2.1f);
        ASSERT_EQ(app->SceneNumber(), 1);
        head->WaitSeconds(5);
        EXPECT_EQ(lines(), 1);
        eng::Scenes::LoadScene(0);
        head->WaitSeconds(10);
        EXPECT_EQ(lines(), 2);
    }
}

TEST_F(StartScreen, AStoredEndingSendsEnterToTheRestartScene) {
    Launch(0, {{"ending", 3}});
    EXPECT_EQ(app->FindPath("Canvas/Panel/tomato"), nullptr);
    // Its seat shows the plate and note, not a hole, until the restart scene.
    EXPECT_TRUE(Active("Canvas/Panel/tomato_away"));
    head->Tap("Canvas/Panel_Main/Enter");
    EXPECT_FALSE(Active("Canvas/Panel_Main"));
    EXPECT_TRUE(Active("Canvas/Panel_Loading"));
    head->WaitSeconds(1.9f);
    EXPECT_EQ(app->SceneNumber(), 0);
    EXPECT_TRUE(Active("Canvas/Panel/tomato_away"));
    head->WaitSeconds(0.2f);
    EXPECT_EQ(app->SceneNumber(), 2);
    EXPECT_TRUE(Active("Canvas/Panel2"));
}

TEST_F(StartScreen, AStoredEndingLeadsOnceToTheRestartScreenAndTheNextLaunchStartsANewGame) {
    Launch(0, {{"ending", 1}, {"level", 4}, {"anger", 7}, {"points", 80}, {"props4", 2}});
    head->Tap("Canvas/Panel_Main/Enter");
    head->WaitSeconds(2.1f);
    ASSERT_EQ(app->SceneNumber(), 2);
    EXPECT_TRUE(Active("Canvas/Panel2"));
    EXPECT_TRUE(store->All().empty());
    head->PressKey(eng::Key::Escape);
    EXPECT_TRUE(app->QuitRequested());

    Launch(0);
    EXPECT_TRUE(Active("Canvas/Panel/tomato"));
    EXPECT_EQ(game::Global::anger, 0);
    EXPECT_EQ(game::Global::GetPointsAll(), 0);
    EXPECT_EQ(*game::Global::propsCount, (std::array<int32_t, 6>{}));
    EXPECT_EQ(game::BattleLevel::currentLevel(), 0);
    head->Tap("Canvas/Panel_Main/Enter");
    head->WaitSeconds(2.1f);
    EXPECT_EQ(app->SceneNumber(), 1);
    EXPECT_EQ(game::BattleLevel::currentLevel(), 0);
}

}  // namespace

// The language button shows the other language at once, everywhere on the
// start screen, and keeps it in the settings, which the store's wipe at an
// ending leaves alone; a second tap goes back to Chinese.
TEST_F(StartScreen, TheLanguageButtonSwitchesAtOnceAndIsKeptAcrossAnEnding) {
    Launch();
    const auto label = [&](const std::string& path) { return At(path).FindBelow<eng::Text>(true)->text; };
    EXPECT_EQ(label("Panel_Main/Enter"), "开始游戏");
    EXPECT_EQ(label("Button_Language"), "中文");
    head->Tap("Button_Language");
    head->Frame();
    EXPECT_EQ(label("Panel_Main/Enter"), "Play");
    EXPECT_EQ(label("Button_Language"), "English");
    EXPECT_EQ(label("Button_Sound").rfind("Sound:", 0), 0u) << label("Button_Sound");
    EXPECT_EQ(label("Button_TextSpeed").rfind("Text:", 0), 0u) << label("Button_TextSpeed");
    EXPECT_EQ(label("Button_Tips").rfind("Tips:", 0), 0u) << label("Button_Tips");
    EXPECT_EQ(label("Panel_Shop/Points"), "Points: 0");
    EXPECT_EQ(settings->GetText("lang"), "en");

    // An ending wipes the store, never the settings.
    head.reset();
    app.reset();
    store->DeleteAll();
    Launch();
    EXPECT_EQ(label("Panel_Main/Enter"), "Play");
    head->Tap("Button_Language");
    head->Frame();
    EXPECT_EQ(label("Panel_Main/Enter"), "开始游戏");
    EXPECT_EQ(settings->GetText("lang"), "zh");
}
