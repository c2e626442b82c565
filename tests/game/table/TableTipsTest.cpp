// The first game's tips: the hand shows how to feed the tomato in a player's
// first game, once, and again after the start screen's 玩法; headless runs
// play without them.
#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "game/state/TipSettings.h"
#include "game/table/GM.h"
#include "game/table/TableTips.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using game::TipSettings;

class TableTipsTest : public ScreensFixture {
protected:
    // From the start screen to the table's first request.
    void EnterTable() {
        head->Tap("Panel_Main/Enter");
        ASSERT_TRUE(head->RunUntil([] { return game::GM::Instance && game::GM::Instance->isCanDrag; }, 30));
    }
    bool HandShown() { return Active("Panel_Tips/Hand"); }
    std::string HandSays() { return At("Panel_Tips/Hand/Card/Text").Get<eng::Text>()->text; }
    // The dish's food the tomato asks for.
    eng::Object& WantedFood() {
        for (auto& img : game::GM::Instance->foods_IMG)
            if (img->sprite == game::GM::Instance->eatFoodName) return img->object();
        throw std::runtime_error("the wanted food is on no dish");
    }
    // Feed the wanted food and wait for the next request.
    void FeedAndWaitForTheNext() {
        head->TapAt(WantedFood().rect.WorldPosition());
        head->Tap("Canvas/Panel_GO/Tomato");
        head->WaitSeconds(2.5f);
        ASSERT_TRUE(head->RunUntil([] { return game::GM::Instance->isCanDrag; }, 30));
    }
};

TEST_F(TableTipsTest, TheFirstGameShowsTheHandOnTheFoodThenTheTomatoAndNeverAgain) {
    TipSettings::WelcomeNewPlayer(*settings);
    Launch();
    EnterTable();
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(HandSays(), "点一下食物");
    // The fingertip (the picture's top left) lies on the wanted food.
    const eng::Vec2 food = WantedFood().rect.WorldPosition(), hand = At("Panel_Tips/Hand").rect.WorldPosition();
    const eng::Vec2 tip = hand - At("Panel_Tips/Hand").rect.size * 0.5f;
    EXPECT_LT(std::abs(tip.x - food.x), 60);
    EXPECT_LT(std::abs(tip.y - food.y), 60);
    // The tap it asks for goes through the tip to the food.
    head->TapAt(food);
    EXPECT_TRUE(game::GM::Instance->IsHolding());
    EXPECT_EQ(HandSays(), "喂给番茄");
    head->Tap("Canvas/Panel_GO/Tomato");
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(game::GM::Instance->IsEating());
    head->WaitSeconds(2.5f);
    ASSERT_TRUE(head->RunUntil([] { return game::GM::Instance->isCanDrag; }, 30));
    EXPECT_FALSE(HandShown()) << "the hand comes for the first request only";
    EXPECT_FALSE(TipSettings::Due(*settings, TipSettings::kFeed));
    EXPECT_TRUE(TipSettings::Due(*settings, TipSettings::kBag)) << "tips not met yet stay due";

    // The next launch, on the same settings, shows no hand; the main panel's
    // switch reads so.
    Launch();
    EXPECT_EQ(At("Panel_Main/Button_Tips/Text").Get<eng::Text>()->text, "玩法:开");
    EnterTable();
    EXPECT_FALSE(HandShown());
}

TEST_F(TableTipsTest, TheStartScreensSwitchShowsEveryTipAgainInTheNextGame) {
    settings->SetInt(TipSettings::kKey, 0);
    Launch();
    EXPECT_EQ(At("Panel_Main/Button_Tips/Text").Get<eng::Text>()->text, "玩法:关");
    EnterTable();
    EXPECT_FALSE(HandShown());

    Launch();
    head->Tap("Panel_Main/Button_Tips");
    EXPECT_EQ(At("Panel_Main/Button_Tips/Text").Get<eng::Text>()->text, "玩法:开");
    EXPECT_EQ(settings->GetInt(TipSettings::kKey), TipSettings::kAll);
    EnterTable();
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(HandSays(), "点一下食物");

    // Switched off again, nothing more shows.
    Launch();
    head->Tap("Panel_Main/Button_Tips");
    EXPECT_EQ(settings->GetInt(TipSettings::kKey), 0);
    EnterTable();
    EXPECT_FALSE(HandShown());
}

TEST_F(TableTipsTest, HeadlessRunsPlayWithoutTipsAndAWelcomeKeepsWhatTheSettingsSay) {
    Launch();
    EnterTable();
    EXPECT_FALSE(HandShown());
    FeedAndWaitForTheNext();
    EXPECT_FALSE(settings->HasKey(TipSettings::kKey)) << "a run without tips writes nothing of them";

    // A player who has seen the tips is no new player.
    settings->SetInt(TipSettings::kKey, TipSettings::kBag);
    TipSettings::WelcomeNewPlayer(*settings);
    EXPECT_EQ(settings->GetInt(TipSettings::kKey), TipSettings::kBag);
    // A damaged value names no tip beyond those there are.
    settings->SetInt(TipSettings::kKey, -1 & ~TipSettings::kAll);
    EXPECT_FALSE(TipSettings::AnyDue(*settings));
}

}  // namespace
