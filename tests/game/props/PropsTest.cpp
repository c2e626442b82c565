/*
 * Plays the props bar of the play scene through real taps and checks a prop's effect, its count
 * and its icon together. PropsBar launches a scene with chosen counts, scrolls to a prop and
 * presses the button, while the tests arrange the table through the game's managers. The counts
 * live in Global::propsCount, which the bar shares; the store has its own copy that lags until a
 * save. Radio and candy keep the tomato busy for a while, so their tests wait until dragging is
 * possible again before they read the outcome.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/assets/Template.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/props/Props.h"
#include "game/state/TxtReader.h"
#include "game/table/FoodManager.h"

namespace {

using eng::Object;

// Indexed by prop number, in the same order as kNone, the Prop enum and the stored keys props0 to
// props5.
const std::vector<std::string> kOwned = {"prop_scissors", "prop_flashlight", "prop_radio",
                                         "prop_candy",    "prop_knife",      "prop_card"};
const std::vector<std::string> kNone = {"prop_scissors_none", "prop_flashlight_none", "prop_radio_none",
                                        "prop_candy_none",    "prop_knife_none",      "prop_card_none"};

enum Prop { kScissors, kFlashlight, kRadio, kCandy, kKnife, kCard };

class PropsBar : public GameFixture {
public:
    // A play scene at `level` with the tomato waiting for a food, `count` of every prop owned.
    void Open(int count = 3, int level = 0) {
        std::map<std::string, int32_t> stored{{"level", level}, {"anger", 0}};
        for (int i = 0; i < 6; ++i) stored["props" + std::to_string(i)] = count;
        Launch(7, stored);
        UntilCanDrag();
    }
    // Finds the bar afresh on each call, so a test that launches again or reloads the scene does
    // not hold on to the old one.
    game::Props& Bar() { return *app->FindFirst<game::Props>(true); }
    game::FoodManager& Dealer() { return *GM().foodManager; }
    game::BossManager& Boss() { return *GM().bossManager; }
    int Count(int prop) { return (*game::Global::propsCount)[size_t(prop)]; }
    const std::string& Icon() { return head->At("Canvas/Panel_Text/Button_Props/Image").Get<eng::Image>()->sprite; }
    Object& Darkness() { return *head->At("Canvas/Mask").GetChild(0); }
    bool EndingTwoBegan() { return head->At("Canvas/Panel_Other/Image_Red").IsShownItself(); }

    // Counts its taps from the first prop, so it needs a bar still at index 0 and no boss fight,
    // where the arrows do nothing. Select(kKnife) taps Right four times.
    void Select(int prop) {
        for (int i = 0; i < prop; ++i) head->Tap("Canvas/Panel_Text/Right");
        ASSERT_EQ(Bar().currentIndex, prop);
    }
    void Use() { head->Tap("Canvas/Panel_Text/Button_Props"); }
    // The darkness is the mask's first child, so both are switched on: the child shows only under
    // a shown parent.
    void Darken() {
        head->At("Canvas/Mask").SetShown(true);
        Darkness().SetShown(true);
    }
};

TEST_F(PropsBar, ScrollsWithoutWrappingAndNotAtAllInTheBossFight) {
    Open();
    EXPECT_EQ(Bar().currentIndex, 0);
    head->Tap("Canvas/Panel_Text/Left");
    EXPECT_EQ(Bar().currentIndex, 0);
    for (int i = 1; i <= 5; ++i) {
        head->Tap("Canvas/Panel_Text/Right");
        EXPECT_EQ(Bar().currentIndex, i);
        EXPECT_EQ(Icon(), kOwned[size_t(i)]);
    }
    head->Tap("Canvas/Panel_Text/Right");
    EXPECT_EQ(Bar().currentIndex, 5);
    head->Tap("Canvas/Panel_Text/Left");
    head->Tap("Canvas/Panel_Text/Left");
    EXPECT_EQ(Bar().currentIndex, 3);

    // Index 3 has room on both sides, so a tap that still worked in the fight would show in either
    // direction.
    Boss().isEnterBoss = true;
    head->Tap("Canvas/Panel_Text/Left");
    EXPECT_EQ(Bar().currentIndex, 3);
    head->Tap("Canvas/Panel_Text/Right");
    EXPECT_EQ(Bar().currentIndex, 3);
    EXPECT_EQ(Icon(), kOwned[3]);
}

TEST_F(PropsBar, TheIconShowsTheOwnedPictureForEveryCountButZero) {
    // 10 is reachable: an ad purchase that lands after the shop filled a prop up to 9.
    Launch(7, {{"props0", 0}, {"props1", 1}, {"props2", 9}, {"props3", 10}, {"props4", 0}, {"props5", 2}});
    for (int i = 0; i < 6; ++i) {
        if (i > 0) head->Tap("Canvas/Panel_Text/Right");
        // The bar moves one step per round, so the icon seen in round i belongs to prop i.
        EXPECT_EQ(Icon(), Count(i) != 0 ? kOwned[size_t(i)] : kNone[size_t(i)]) << "prop " << i;
    }
}

TEST_F(PropsBar, AtCountZeroAPropDoesNothingEvenWhereItWouldAct) {
    // Each case first gives the prop something to act on, then names the state that must survive.
    // Without the arranging, the test could pass just because there was nothing to do.
    struct Case {
        Prop prop;
        std::function<void(PropsBar&)> arrange;
        std::function<bool(PropsBar&)> untouched;
    };
    const std::vector<Case> cases = {
        {kFlashlight, [](PropsBar& t) { t.Darken(); }, [](PropsBar& t) { return t.Darkness().IsShown(); }},
        {kRadio, [](PropsBar& t) { t.Dealer().isFuzzySound = true; },
         [](PropsBar& t) { return t.Dealer().isFuzzySound; }},
        {kKnife, [](PropsBar&) {}, [](PropsBar& t) { return !t.EndingTwoBegan(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prop " + std::to_string(c.prop));
        // Launches anew for each case, which puts the bar back at the first prop, as Select needs.
        Open(0);
        Select(c.prop);
        c.arrange(*this);
        Use();
        head->Frames(2);
        EXPECT_TRUE(c.untouched(*this));
        EXPECT_EQ(Count(c.prop), 0);
        EXPECT_EQ(Icon(), kNone[size_t(c.prop)]);
        EXPECT_TRUE(GM().isCanDrag);
    }
}

TEST_F(PropsBar, APropThatCannotActCostsNothing) {
    struct Case {
        std::string what;
        Prop prop;
        std::function<void(PropsBar&)> arrange;
    };
    const std::vector<Case> cases = {
        {"flashlight on a lit table", kFlashlight, [](PropsBar&) {}},
        {"radio without the garbled voice", kRadio, [](PropsBar&) {}},
        {"candy at anger 0", kCandy, [](PropsBar&) {}},
        {"candy while the tomato is busy", kCandy,
         [](PropsBar&) {
             // nums[2] is the anger. At 0 the candy would be refused anyway, so it is raised to 4
             // to leave the busy tomato as the reason.
             DM().nums[2] = 4;
             DM().tAnim->Sad();
         }},
        {"candy in anger max", kCandy,
         [](PropsBar&) {
             DM().nums[2] = 4;
             DM().isEnterAngerMax = true;
         }},
        {"knife while the tomato is busy", kKnife, [](PropsBar&) { DM().tAnim->Say(); }},
        {"knife in anger max", kKnife, [](PropsBar&) { DM().isEnterAngerMax = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(2);
        Select(c.prop);
        c.arrange(*this);
        // Read after arrange, which may itself change the words or the anger; what counts is the
        // difference made by Use.
        const std::string said = DM().dialog_Text->text;
        const int anger = DM().nums[2];
        Use();
        // Gives an effect that starts late the time to show before the checks.
        head->WaitSeconds(3);
        EXPECT_EQ(Count(c.prop), 2);
        EXPECT_EQ(Icon(), kOwned[size_t(c.prop)]);
        EXPECT_EQ(DM().dialog_Text->text, said);
        EXPECT_EQ(DM().nums[2], anger);
        EXPECT_FALSE(EndingTwoBegan());
        EXPECT_FALSE(Darkness().IsShown());
    }
}

TEST_F(PropsBar, ScissorsWithoutABagCostNothingButMakeTheFoodsOpaque) {
    Open(1);
    // Any alpha below 1 would do: the press must raise it to 1 although no scissors are spent.
    for (auto& img : GM().foods_IMG) img->color.a = 0.4f;
    Use();
    EXPECT_EQ(Count(kScissors), 1);
    for (auto& img : GM().foods_IMG) EXPECT_EQ(img->color.a, 1.0f);
}

TEST_F(PropsBar, ScissorsCutTheBagsForOne) {
    Open(1, 2);
    DealBaggedAndDark();
    Use();
    head->Frame();
    // A bag hangs on its food as a child, so a food without children has been cut free.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Food(i).ChildCount(), 0);
    for (auto& img : GM().foods_IMG) EXPECT_EQ(img->color.a, 1.0f);
    EXPECT_EQ(Count(kScissors), 0);
    EXPECT_EQ(Icon(), kNone[kScissors]);
    // Nothing left to cut, and none left to cut with.
    Use();
    EXPECT_EQ(Count(kScissors), 0);
}

TEST_F(PropsBar, TheFlashlightLightsADarkTableForOne) {
    Open(2);
    Select(kFlashlight);
    Darken();
    Use();
    EXPECT_FALSE(Darkness().IsShownItself());
    EXPECT_EQ(Count(kFlashlight), 1);
}

TEST_F(PropsBar, TheRadioRepeatsTheRequestWithTheFoodsName) {
    Open(1);
    Select(kRadio);
    Dealer().isFuzzySound = true;
    // Builds the garbled request: strs[0] with the fuzzy text where the food's name belongs. The
    // radio clears isFuzzySound at once, but the new line takes time, and dragging is off until it
    // is done. Then the same strs[0] is followed by the real name.
    DM().dialog_Text->text = DM().strs[0] + DM().fuzzy;
    Use();
    EXPECT_FALSE(Dealer().isFuzzySound);
    EXPECT_EQ(Count(kRadio), 0);
    EXPECT_FALSE(GM().isCanDrag);
    UntilCanDrag();
    const auto name = game::TxtReader::GetContent(GM().eatFoodName);
    // The lookup gives an optional, so the test stops here instead of reading an empty one below.
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(DM().dialog_Text->text, DM().strs[0] + *name);
}

TEST_F(PropsBar, CandyCalmsTheTomatoForOne) {
    Open(1);
    Select(kCandy);
    // Anger has to be above 0 or the candy is refused. One candy takes it from 2 to 0 and adds 5
    // to nums[0], the points.
    DM().nums[2] = 2;
    const int points = DM().nums[0];
    Use();
    EXPECT_EQ(Count(kCandy), 0);
    EXPECT_FALSE(GM().isCanDrag);
    UntilCanDrag();
    EXPECT_EQ(DM().nums[2], 0);
    EXPECT_EQ(DM().nums[0], points + 5);
}

TEST_F(PropsBar, TheKnifeOutsideTheBossFightStartsEndingTwoForOne) {
    Open(2);
    Select(kKnife);
    // Darkened first, to see that the knife also puts the darkness away as the ending begins.
    Darken();
    Use();
    EXPECT_TRUE(EndingTwoBegan());
    EXPECT_FALSE(Darkness().IsShownItself());
    EXPECT_EQ(Count(kKnife), 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Food(i).IsShownItself());
}

TEST_F(PropsBar, InTheBossFightTheKnifeAlwaysCuts) {
    Open(2);
    Select(kKnife);
    // Anger max and a talking tomato each stop the knife outside the fight. Both are set here to
    // show that neither does inside it. The blood value reads 0.7 after the first cut and 0.4
    // after the second, so a cut takes 0.3 and one knife.
    Boss().isEnterBoss = true;
    DM().isEnterAngerMax = true;
    DM().tAnim->Say();
    Bar().BoosKnife();
    Use();
    EXPECT_FLOAT_EQ(Boss().boss_BloodValue, 0.7f);
    EXPECT_EQ(Count(kKnife), 1);
    EXPECT_FALSE(EndingTwoBegan());
    // After a cut the icon is the bar's own knife picture again.
    EXPECT_EQ(Icon(), kOwned[kKnife]);
    Use();
    EXPECT_FLOAT_EQ(Boss().boss_BloodValue, 0.4f);
    EXPECT_EQ(Count(kKnife), 0);
    EXPECT_EQ(Icon(), kNone[kKnife]);
}

TEST_F(PropsBar, TheBossFightFixesTheBarOnTheKnife) {
    for (int knives : {0, 1}) {
        SCOPED_TRACE("knives " + std::to_string(knives));
        Open(knives);
        // Starts on the radio, so the jump to the knife's index is visible.
        Select(kRadio);
        Bar().BoosKnife();
        EXPECT_EQ(Bar().currentIndex, kKnife);
        EXPECT_EQ(head->At("Canvas/Panel_Text/Button_Props").Get<eng::Image>()->sprite, "boss_prop_button");
        EXPECT_EQ(Icon(), knives ? "boss_knife" : "boss_knife_none");
    }
}

TEST_F(PropsBar, TheCardWritesItsLineAndIsSpent) {
    Open(1);
    Select(kCard);
    Use();
    EXPECT_TRUE(eng::Log::Has("卡片使用"));
    EXPECT_EQ(Count(kCard), 0);
    // Unlike the radio and the candy, the card does not keep the tomato busy.
    EXPECT_TRUE(GM().isCanDrag);
}

TEST_F(PropsBar, SpendingIsInMemoryAtOnceAndStoredOnlyAtTheNextSave) {
    Launch(7, {{"props1", 2}});
    UntilCanDrag();
    // The bar's own array is the player state's.
    EXPECT_EQ(Bar().propsCount, game::Global::propsCount);
    Select(kFlashlight);
    Darken();
    Use();
    EXPECT_EQ(Count(kFlashlight), 1);
    // Memory already says 1 while the store still says 2; UpdateProps is the save that brings them
    // together.
    EXPECT_EQ(store->GetInt("props1"), 2);
    Bar().UpdateProps();
    EXPECT_EQ(store->GetInt("props1"), 1);
}

TEST_F(PropsBar, OpeningThePlaySceneStoresTheCountsInMemory) {
    Open(1);
    // Counts that changed in memory since the last save reach the store when a table opens.
    (*game::Global::propsCount)[kCandy] = 4;
    EXPECT_EQ(store->GetInt("props3"), 1);
    // Scene 1 is the play scene. The store was checked just before, so the 4 read afterwards can
    // come only from this load.
    app->LoadScene(1);
    head->Frames(2);
    EXPECT_EQ(store->GetInt("props3"), 4);
    // Compares the pointers, not the numbers: the new bar must share the player state's array
    // again.
    EXPECT_EQ(Bar().propsCount, game::Global::propsCount);
}

}  // namespace
