/*
 * Plays the end of level six and the boss fight that follows it when anger is above zero. Two
 * counters race in the fight: blood, which ReduceBlood takes from 1 to 0 and which leads through
 * the white fade to ending four, and anger, which the timer and poison raise to ten for ending
 * three. Most tests begin with the first deal already visible; those that time the fight stop at
 * the moment the boss is enabled. Game time stands still during the fade, so it has to be waited
 * out with WaitReal, and game-time waits work again afterwards.
 */
#include <cmath>
#include <set>
#include <vector>

#include "AngerFixture.h"
#include "engine/anim/Animator.h"

namespace {

using BossFight = AngerFixture;
using eng::Clock;

std::string TomatoBody(eng::Headless& head) {
    return head.At("Canvas/Panel_GO/Tomato").Get<eng::Image>()->sprite;
}
// This is the text on screen, which can lag behind Boss().anger: the step to ten changes the
// number and leaves the text at 9.
std::string MeterText() { return Boss().anger_Text->text; }
float BarWidth() { return Boss().blood->rect.size.x; }

TEST_F(BossFight, TheFinalLevelGreetsWithItsOwnLineWantsTenAndRollsLevelFivesObstacles) {
    Launch(7, {{"level", 6}, {"anger", 4}});
    int draws = 0;
    // Counts the draws and returns 1.0 each time, which keeps every obstacle off. It is set before
    // the first deal so that deal's draws are all counted.
    game::FoodManager::chanceDraw = [&draws] { return ++draws, 1.0f; };
    // Guards the reads of strs[20] below, which need at least 21 lines.
    ASSERT_GT(DM().strs.size(), 20u);
    ASSERT_TRUE(head->RunUntil([] { return DM().dialog_Text && DM().dialog_Text->text == DM().strs[20]; }));
    EXPECT_NE(DM().strs[20], DM().strs[3]);
    EXPECT_EQ(TextAt("Image_More"), "10 剩余");
    EXPECT_EQ(TextAt("Image_Anger"), "愤怒值:4");
    UntilCanDrag();
    // One deal rolls all four obstacles, as at level 5.
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(game::FoodManager::SetObsCount(), 1);
}

TEST_F(BossFight, TheLastFoodOfLevelSixWithAngerOpensTheBossFight) {
    LastFoodOfLevelSix(3);
    FeedWanted();
    // The change comes in two stages. After 2.1 s isEnterBoss is set and the scenery is swapped,
    // but the fight is not running until the boss is enabled, after the black picture has come and
    // gone.
    head->WaitSeconds(2.1f);
    EXPECT_TRUE(Boss().isEnterBoss);
    EXPECT_FALSE(Boss().enabled());
    EXPECT_EQ(head->At("Canvas/Panel_UI/BG").Get<eng::Image>()->sprite, "boss_bg");
    EXPECT_EQ(head->At("Canvas/Panel_GO/DiningTable").Get<eng::Image>()->sprite, "boss_table");
    EXPECT_FALSE(GM().dj->object().IsShownItself());
    EXPECT_EQ(TomatoBody(*head), "tomato_boss");

    ASSERT_TRUE(head->RunUntil([] { return Boss().black_Img->IsShownItself(); }));
    EXPECT_FALSE(Boss().bloodBG->IsShownItself());
    ASSERT_TRUE(head->RunUntil([] { return Boss().enabled(); }));
    EXPECT_FALSE(Boss().black_Img->IsShownItself());
    EXPECT_TRUE(Boss().bloodBG->IsShownItself());
    EXPECT_TRUE(Boss().angerTextPar->IsShownItself());
    EXPECT_EQ(MeterText(), "愤怒值:0");
    EXPECT_EQ(head->At("Canvas/Panel_Text/Button_Props").Get<eng::Image>()->sprite, "boss_prop_button");
    // The rules go up over the table as the fight opens, and go away by themselves.
    eng::Object& banner = head->At("Panel_Boss/Image_Banner");
    EXPECT_TRUE(banner.IsShownItself());
    EXPECT_NE(head->At("Panel_Boss/Image_Banner/Text").Get<eng::Text>()->text.find("毒药"), std::string::npos);
    // The banner lies over the table while foods can already be tapped, so it must let taps
    // through to the dishes.
    EXPECT_FALSE(banner.Get<eng::Image>()->takesHits);
    // Only the last three children of the text panel stay: the prop bar and its arrows.
    eng::Object& panel = head->At("Canvas/Panel_Text");
    // With 8 children, for example, 0 to 4 must be hidden and 5 to 7 shown. The check goes by
    // position, so a child added at the end of the panel shifts which ones have to stay.
    for (int i = 0; i < panel.ChildCount(); ++i)
        EXPECT_EQ(panel.GetChild(i)->IsShownItself(), i >= panel.ChildCount() - 3) << panel.GetChild(i)->name;
    // The last food of level six must not also run the ordinary level pass.
    EXPECT_EQ(Requests("ShowPassAD"), 0);
    head->WaitSeconds(4.5f);
    EXPECT_FALSE(banner.IsShownItself());
}

TEST_F(BossFight, BloodRunsOutAtTheRightHit) {
    struct Case {
        const char* name;
        std::vector<float> hits;
    };
    // Each row adds up to 1.0 or more only with its last hit. Four cuts go 0.7, 0.4, 0.1 and then
    // past zero; three cuts and a poison reach zero within rounding, in either order.
    const std::vector<Case> cases{
        {"ten poisons", std::vector<float>(10, 0.1f)},
        {"four knife cuts", std::vector<float>(4, 0.3f)},
        {"three cuts and a poison", {0.3f, 0.3f, 0.3f, 0.1f}},
        {"a poison and three cuts", {0.1f, 0.3f, 0.3f, 0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Enters a new fight for each row, so every row starts with full blood and no fade under
        // way.
        EnterBoss();
        // Repeats the subtraction with no lower limit, to show what the boss's own value would be
        // without its stop at zero.
        float raw = 1.0f;
        for (size_t i = 0; i < c.hits.size(); ++i) {
            ASSERT_FALSE(Boss().isEnterWhite) << "before hit " << i + 1;
            Boss().ReduceBlood(c.hits[i]);
            raw -= c.hits[i];
            if (i + 1 < c.hits.size()) {
                EXPECT_GT(Boss().boss_BloodValue, 0.0f);
                EXPECT_FLOAT_EQ(BarWidth(), Boss().boss_BloodValue * Boss().def_WH.x);
            }
        }
        // Compared exactly: the value must be held at 0, not left slightly below it, or the bar
        // would get a negative width.
        EXPECT_EQ(Boss().boss_BloodValue, 0.0f);
        EXPECT_TRUE(Boss().isEnterWhite);
        EXPECT_EQ(BarWidth(), 0.0f);
        EXPECT_EQ(Boss().blood->rect.size.y, Boss().def_WH.y);
        if (c.hits.size() == 10) {
            // Single precision lands just below zero on the tenth poison.
            EXPECT_LT(raw, 0.0f);
        }
    }
}

TEST_F(BossFight, TheBarDrainsTowardsItsLeftEndInsideAnUnchangedFrame) {
    EnterBoss();
    const eng::Vec2 frame = Boss().bloodBG->rect.size;
    // The rect's position is its centre, so the left end is the centre minus half the width; the
    // bar is still full here. For a full width of 200, a 0.3 cut leaves 140 and must move the
    // centre 30 to the left to keep that end in place.
    const float left = Boss().blood->rect.pos.x - Boss().def_WH.x / 2;
    Boss().ReduceBlood(0.3f);
    EXPECT_FLOAT_EQ(BarWidth(), 0.7f * Boss().def_WH.x);
    EXPECT_FLOAT_EQ(Boss().blood->rect.pos.x - BarWidth() / 2, left);
    EXPECT_EQ(Boss().bloodBG->rect.size, frame);
}

TEST_F(BossFight, HitsFlashTheHurtLightHealsTheHealLightAndBloodNeverPassesFull) {
    EnterBoss();
    // A negative amount heals. At full blood the value stays at 1, yet the green light still has
    // to flash.
    Boss().ReduceBlood(-0.1f);
    EXPECT_EQ(Boss().boss_BloodValue, 1.0f);
    EXPECT_TRUE(Boss().green_Img->IsShownItself());
    EXPECT_FALSE(Boss().red_Img->IsShownItself());
    Boss().ReduceBlood(0.1f);
    EXPECT_TRUE(Boss().red_Img->IsShownItself());
    EXPECT_FLOAT_EQ(Boss().boss_BloodValue, 0.9f);
    Boss().ReduceBlood(-0.1f);
    EXPECT_EQ(Boss().boss_BloodValue, std::min(0.9f + 0.1f, 1.0f));
}

// The lights are flashes: whatever follows a hit or a heal, its light fades
// and goes out on its own, and a second one before it has gone plays anew.
TEST_F(BossFight, TheLightsFadeAndGoOutOnTheirOwn) {
    struct Case {
        const char* name;
        std::vector<float> hits;  // blood changes, a tenth of a second apart
    };
    // The mixed row checks that a heal's light still goes out when a poison lights the other one;
    // the double row checks that a second hit lights the same one again.
    const std::vector<Case> cases{{"a heal", {-0.1f}}, {"a poison", {0.1f}}, {"a heal then a poison", {-0.1f, 0.1f}},
                                  {"two poisons", {0.1f, 0.1f}}, {"a knife cut", {0.3f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterBoss();
        for (float h : c.hits) {
            Boss().ReduceBlood(h);
            head->Frames(6);
        }
        // The sign of the last change picks the light to look at: below zero is a heal and green,
        // otherwise red.
        eng::Object& lit = *(c.hits.back() < 0 ? Boss().green_Img : Boss().red_Img);
        EXPECT_TRUE(lit.IsShownItself());
        // A tenth of a second after the last change the light must still be more than half opaque.
        // In the double row this also shows that the second hit restarted the fade.
        EXPECT_GT(lit.Get<eng::Image>()->color.a, 0.5f);
        head->WaitSeconds(1.0f);
        EXPECT_FALSE(Boss().red_Img->IsShownItself());
        EXPECT_FALSE(Boss().green_Img->IsShownItself());
    }
}

TEST_F(BossFight, OnlyTheKnifesExactCutShowsTheHitFace) {
    // The last row is the largest float below 0.3f. It must not show the hit face, so the amount
    // is matched exactly, and a cut worked out by arithmetic could miss it by one rounding step.
    const std::vector<std::pair<float, bool>> cases{
        {0.3f, true}, {0.1f, false}, {-0.1f, false}, {std::nextafter(0.3f, 0.0f), false}};
    for (const auto& [value, hit] : cases) {
        SCOPED_TRACE(value);
        EnterBoss();
        ASSERT_EQ(TomatoBody(*head), "tomato_boss");
        Boss().ReduceBlood(value);
        EXPECT_EQ(TomatoBody(*head) == "tomato_boss_hit", hit);
    }
}

TEST_F(BossFight, AngerTicksEveryThreeSecondsFromTheSwitchOn) {
    // Does not use EnterBoss, whose wait for the first deal would use up 1.05 s of the first
    // three-second interval.
    LastFoodOfLevelSix(3);
    FeedWanted();
    ASSERT_TRUE(head->RunUntil([] { return Boss().enabled(); }));
    const float on = Clock::time;
    head->WaitSeconds(2.9f);
    EXPECT_EQ(Boss().anger, 0);
    head->WaitSeconds(0.2f);
    EXPECT_EQ(Boss().anger, 1);
    EXPECT_EQ(MeterText(), "愤怒值:1");
    // The second tick has to come six seconds after the start, not three seconds after some later
    // frame; the tolerance of 0.05 s leaves room for whole frames.
    head->RunUntil([] { return Boss().anger == 2; });
    EXPECT_NEAR(Clock::time - on, 6.0f, 0.05f);
}

TEST_F(BossFight, EveryDealHasExactlyOnePoisonAndTwoDifferentFoods) {
    EnterBoss();
    for (int n = 0; n < 15; ++n) {
        SCOPED_TRACE("deal " + std::to_string(n));
        ASSERT_EQ(PoisonDish() >= 0, true);
        std::set<std::string> others;
        for (int i = 0; i < 3; ++i) {
            // With the poison left out, two names in the set mean that the other two dishes
            // differ.
            if (i == PoisonDish()) continue;
            ASSERT_TRUE(Contains(GM().food_sprites, FoodSprite(i))) << FoodSprite(i);
            others.insert(FoodSprite(i));
            ASSERT_TRUE(Food(i).IsShownItself());
        }
        ASSERT_EQ(others.size(), 2u);
        ASSERT_EQ(Count({FoodSprite(0), FoodSprite(1), FoodSprite(2)}, "poison"), 1);
        // A calming food: the meter drops to 0 and the next deal hides the foods for a second.
        TapFood((PoisonDish() + 1) % 3);
        // In the fight the tap alone acts, with no Feed after it, so the meter and the hidden
        // foods can be checked at once.
        EXPECT_EQ(MeterText(), "愤怒值:0");
        EXPECT_FALSE(Food(0).IsShownItself());
        // Just past the second for which the foods are hidden, so the next round finds them shown.
        head->WaitSeconds(1.05f);
    }
}

TEST_F(BossFight, APoisonTapAtNineStartsEndingThreeWithTheMeterStillAtNine) {
    EnterBoss();
    // EnterBoss uses about one second and the first tick comes at three, so the timer has added
    // nothing yet and nine calls give exactly 9.
    for (int i = 0; i < 9; ++i) Boss().AngerAdd();
    ASSERT_EQ(MeterText(), "愤怒值:9");
    TapFood(PoisonDish());
    EXPECT_EQ(Boss().anger, 10);
    EXPECT_EQ(MeterText(), "愤怒值:9");
    EXPECT_TRUE(head->At("Panel_Boss/Image_AngerMax").IsShownItself());
    // The poison does both its jobs in one tap: anger goes to ten and blood drops by 0.1.
    EXPECT_FLOAT_EQ(Boss().boss_BloodValue, 0.9f);
    head->WaitSeconds(2.1f);
    EXPECT_TRUE(EndShown());
    EXPECT_EQ(EndText(), DM().strs[15]);
    EXPECT_EQ(Requests("ShowBossWinEndAD"), 1);
    EXPECT_TRUE(store->All().empty());
}

TEST_F(BossFight, AfterEndingThreeTheTimerStartsNoOtherEnding) {
    EnterBoss();
    for (int i = 0; i < 9; ++i) Boss().AngerAdd();
    TapFood(PoisonDish());
    head->WaitSeconds(2.1f);
    ASSERT_EQ(Requests("ShowBossWinEndAD"), 1);
    // The player's fresh progress after the wipe must survive the end screen.
    store->SetInt("points", 5);
    // Twelve seconds is four of the timer's three-second intervals, enough for a running timer to
    // show itself.
    head->WaitSeconds(12.0f);
    EXPECT_EQ(Requests("ShowBossWinEndAD"), 1);
    EXPECT_EQ(store->GetInt("points"), 5);
    EXPECT_EQ(EndText(), DM().strs[15]);
}

TEST_F(BossFight, TheWhiteFadeTakesFiveRealSecondsWithGameTimeStopped) {
    EnterBoss();
    // A heal's light is still up when the cuts come, and the rules banner
    // too: neither outlasts them.
    eng::Object& banner = head->At("Panel_Boss/Image_Banner");
    ASSERT_TRUE(banner.IsShownItself());
    // Blood is already full, so this heal changes nothing but the light, and the four cuts still
    // bring the blood to zero.
    Boss().ReduceBlood(-0.1f);
    for (int i = 0; i < 4; ++i) Boss().ReduceBlood(0.3f);
    // One frame is enough for game time to stop and for both lights to go out. They could not fade
    // by themselves once the clock stands still.
    head->Frame();
    EXPECT_EQ(Clock::scale, 0.0f);
    EXPECT_FALSE(Boss().red_Img->IsShownItself());
    EXPECT_FALSE(Boss().green_Img->IsShownItself());
    EXPECT_TRUE(Boss().white->object().IsShownItself());
    const float frozen = Clock::time;
    const int anger = Boss().anger;
    head->WaitReal(4.9f);
    EXPECT_EQ(Clock::time, frozen);
    EXPECT_EQ(Boss().anger, anger);
    EXPECT_FALSE(Boss().isWhiteFull);
    // The cover's opacity grows evenly over five seconds, so 4.9 s gives 4.9 / 5 = 0.98.
    EXPECT_NEAR(Boss().white->color.a, 0.98f, 0.01f);
    head->WaitReal(0.15f);
    EXPECT_TRUE(Boss().isWhiteFull);
    EXPECT_EQ(Clock::scale, 1.0f);

    // The death: the cover's animation, black behind, the tomato, then its
    // dead face; the fight's bar, meter and banner are gone.
    EXPECT_TRUE(Boss().white->object().Get<eng::Animator>()->enabled());
    EXPECT_TRUE(Boss().black_Img->IsShownItself());
    EXPECT_FALSE(Boss().bloodBG->IsShownItself());
    EXPECT_FALSE(Boss().angerTextPar->IsShownItself());
    EXPECT_FALSE(banner.IsShownItself());
    eng::Object& tomato = head->At("Panel_Boss/Image_Tomato");
    EXPECT_TRUE(tomato.IsShownItself());
    // 1.9 s and then 2.1 s after the fade lie on either side of the two seconds before the dead
    // face.
    head->WaitSeconds(1.9f);
    EXPECT_NE(tomato.Get<eng::Image>()->sprite, "tomato_dead");
    head->WaitSeconds(0.2f);
    EXPECT_EQ(tomato.Get<eng::Image>()->sprite, "tomato_dead");
    EXPECT_FALSE(EndShown());
    // Brings the time since the fade to 5.1 s, just past the five seconds at which ending four
    // shows.
    head->WaitSeconds(3.0f);
    EXPECT_TRUE(EndShown());
    EXPECT_EQ(EndText(), DM().strs[17]);
    EXPECT_EQ(Requests("ShowBossDieEndAD"), 1);
}

TEST_F(BossFight, OnceTheBloodIsGoneTheTimerStartsNoEndingThree) {
    EnterBoss();
    // Anger stands one step short of ten, so a single timer tick after the blood is gone would
    // start ending three. The twenty seconds below would hold six ticks.
    for (int i = 0; i < 9; ++i) Boss().AngerAdd();
    for (int i = 0; i < 4; ++i) Boss().ReduceBlood(0.3f);
    head->WaitReal(5.1f);
    head->WaitSeconds(20.0f);
    EXPECT_FALSE(head->At("Panel_Boss/Image_AngerMax").IsShownItself());
    EXPECT_EQ(Requests("ShowBossWinEndAD"), 0);
    EXPECT_EQ(Requests("ShowBossDieEndAD"), 1);
    EXPECT_EQ(EndText(), DM().strs[17]);
}

TEST_F(BossFight, OnePoisonThatEndsAngerAndBloodShowsEndingThreeThenTheFadeThenEndingFour) {
    EnterBoss();
    for (int i = 0; i < 9; ++i) Boss().AngerAdd();
    // Three cuts leave 0.1 of the blood, exactly what one poison takes, and anger is at 9, so the
    // next tap finishes both.
    for (int i = 0; i < 3; ++i) Boss().ReduceBlood(0.3f);
    TapFood(PoisonDish());
    EXPECT_TRUE(head->At("Panel_Boss/Image_AngerMax").IsShownItself());
    EXPECT_TRUE(Boss().isEnterWhite);
    // Ending 3's two seconds stand still during the fade.
    head->WaitReal(5.1f);
    ASSERT_TRUE(Boss().isWhiteFull);
    EXPECT_FALSE(EndShown());
    // Counted from the end of the fade, ending three shows at two seconds and ending four at five;
    // the checks fall at 2.05 s and 5.05 s. The later ending replaces the text of the earlier one.
    head->WaitSeconds(2.05f);
    EXPECT_EQ(EndText(), DM().strs[15]);
    EXPECT_EQ(Requests("ShowBossWinEndAD"), 1);
    head->WaitSeconds(3.0f);
    EXPECT_EQ(EndText(), DM().strs[17]);
    EXPECT_EQ(Requests("ShowBossDieEndAD"), 1);
    EXPECT_EQ(Requests("ShowBossWinEndAD"), 1);
}

TEST_F(BossFight, TheFirstDealClearsTheLastOrdinaryDealsBagsAndDarkness) {
    Launch(3, {{"level", 6}, {"anger", 2}});
    UntilCanDrag();
    DealBaggedAndDark();
    ASSERT_TRUE(TableDark());
    // Stands in for feeding the last food: with one left, SetMoreText takes the count to zero and
    // starts the change to the boss while the bags and the darkness are still there.
    DM().nums[1] = 1;
    DM().SetMoreText();
    ASSERT_TRUE(head->RunUntil([] { return Boss().enabled(); }));
    head->WaitSeconds(1.05f);
    ExpectTableClear();
    EXPECT_GE(PoisonDish(), 0);
}

TEST_F(BossFight, LevelSixEndsInEndingFiveWithoutABossAtAngerZero) {
    LastFoodOfLevelSix(0);
    FeedWanted();
    head->WaitSeconds(2.1f);
    // isEnterBoss is set here too, although no fight follows. It marks the end of level six;
    // whether the fight is running is told by enabled().
    EXPECT_TRUE(Boss().isEnterBoss);
    EXPECT_EQ(head->At("Canvas/Panel_UI/BG").Get<eng::Image>()->sprite, "background");
    ASSERT_TRUE(head->RunUntil([this] { return EndShown(); }));
    EXPECT_EQ(EndText(), DM().strs[18]);
    EXPECT_FALSE(Boss().enabled());
    EXPECT_EQ(Requests("ShowZeroAngerEndAD"), 1);
}

}  // namespace
