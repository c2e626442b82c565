/*
 * Takes the play scene into anger max and checks the mode from its first frame to its ending. Some
 * tests stop as soon as the mode starts, when the speech is still running and the store is still
 * whole; others wait until the speech is over, the store is wiped and the first angry foods lie on
 * the table. From there each feeding counts down from ten, whatever food is taken, and the tenth
 * leads to ending one. Waits are chosen to fall just before and just after a delay, so a changed
 * delay fails here.
 */
#include <set>

#include "AngerFixture.h"

namespace {

using AngerMaxMode = AngerFixture;

std::string SpriteAt(eng::Headless& head, const std::string& path) {
    return head.At(path).Get<eng::Image>()->sprite;
}

TEST_F(AngerMaxMode, TheSwitchOverTurnsTheTableRedSpeaksAndWipesTheStoreAfterTheSpeech) {
    FeedWrongAtNine(7, {{"points", 40}, {"props4", 2}});
    // Ten foods are wanted before the tomato has said a word.
    EXPECT_EQ(TextAt("Image_More"), "10 剩余");
    EXPECT_TRUE(head->At("Panel_Anger/Image_Black").IsShownItself());
    EXPECT_TRUE(head->At("Panel_Anger/Image_Red").IsShownItself());
    EXPECT_EQ(SpriteAt(*head, "Canvas/Panel_UI/BG"), "background_red");
    EXPECT_EQ(SpriteAt(*head, "Canvas/Panel_GO/DiningTable"), "table_red");
    // The juicer's own dish and its button go, so no angry food can be put into it.
    eng::Object& juicer = GM().dj->object();
    EXPECT_EQ(juicer.GetChild(0)->name, "Juicer");
    EXPECT_EQ(juicer.GetChild(1)->name, "Button_Combine");
    EXPECT_FALSE(juicer.GetChild(0)->IsShownItself());
    EXPECT_FALSE(juicer.GetChild(1)->IsShownItself());
    // Its fill gauge goes with the glass: nothing of the juicer is left on the cloth.
    EXPECT_FALSE(juicer.Find("Juicer/Count")->IsShown());

    // Quitting during the speech would keep everything, the ending number too.
    head->WaitSeconds(3.0f);
    // Three seconds in, the speech is still running, so dragging is off and the store has not been
    // wiped. Anger already reads 10, the step from 9 that started the mode.
    EXPECT_FALSE(GM().isCanDrag);
    EXPECT_EQ(store->GetInt("ending"), 1);
    EXPECT_EQ(store->GetInt("points"), 40);
    EXPECT_EQ(store->GetInt("props4"), 2);
    EXPECT_EQ(store->GetInt("anger"), 10);

    UntilCanDrag();
    head->Frame();
    EXPECT_EQ(DM().dialog_Text->text, DM().strs[7] + DM().strs[7] + DM().strs[7] + "。。。");
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(game::Global::anger, 0);
}

TEST_F(AngerMaxMode, TheFirstAngryFoodsChangeAfterTheSpeechAndShowHalfASecondLater) {
    FeedWrongAtNine(7, {});
    const std::array<std::string, 3> before{FoodSprite(0), FoodSprite(1), FoodSprite(2)};
    UntilCanDrag();
    head->Frame();
    // The sprites have already been swapped here while the dishes stay hidden, so the old foods
    // are not seen turning into the new ones.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Contains(Anger().angerSprite, FoodSprite(i))) << FoodSprite(i);
        EXPECT_NE(FoodSprite(i), before[size_t(i)]);
        EXPECT_FALSE(Food(i).IsShownItself());
    }
    // 0.4 s and then 0.55 s in all lie on either side of the half-second pause.
    head->WaitSeconds(0.4f);
    EXPECT_FALSE(Food(0).IsShownItself());
    head->WaitSeconds(0.15f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Food(i).IsShownItself());
    EXPECT_TRUE(head->At("Tomato/Image_angerEat").IsShownItself());
}

TEST_F(AngerMaxMode, EveryLayoutIsThreeDifferentAngryFoods) {
    EnterAngerMax();
    ASSERT_GE(Anger().angerSprite.size(), 3u);
    std::set<std::string> seen;
    for (int n = 0; n < 60; ++n) {
        // Dealt directly, without feeding, so sixty layouts cost no game time and do not use up
        // the ten foods.
        Anger().RandomFood2();
        const std::set<std::string> dealt{FoodSprite(0), FoodSprite(1), FoodSprite(2)};
        ASSERT_EQ(dealt.size(), 3u) << "layout " << n;
        for (const auto& s : dealt) ASSERT_TRUE(Contains(Anger().angerSprite, s)) << s;
        seen.insert(dealt.begin(), dealt.end());
    }
    // Every angry food turns up: the draw is not stuck on the first three.
    EXPECT_EQ(seen.size(), Anger().angerSprite.size());
}

TEST_F(AngerMaxMode, AnyFoodIsEatenAndCountsDownAfterASecondWithoutPoints) {
    EnterAngerMax();
    // A request is set on purpose: the angry food on dish 1 does not match it and is still eaten,
    // with no points given or taken.
    GM().eatFoodName = "apple";
    TapFood(1);
    Feed();
    EXPECT_TRUE(head->At("Tomato/Image_angerEat").IsShownItself());
    // The count still reads 10 after 0.9 s and reads 9 after 1.1 s, so the step falls at about one
    // second.
    head->WaitSeconds(0.9f);
    EXPECT_EQ(TextAt("Image_More"), "10 剩余");
    head->WaitSeconds(0.2f);
    EXPECT_EQ(TextAt("Image_More"), "9 剩余");
    EXPECT_EQ(TextAt("Image_Point"), "积分:0");
    EXPECT_EQ(DM().nums[0], 0);
    // New angry foods, shown after the half-second pause.
    EXPECT_FALSE(Food(0).IsShownItself());
    head->WaitSeconds(0.5f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Food(i).IsShownItself());
    EXPECT_TRUE(Contains(Anger().angerSprite, FoodSprite(1)));
}

TEST_F(AngerMaxMode, TheTenthFoodStartsEndingOneWithoutSavingALevel) {
    EnterAngerMax();
    for (int n = 0; n < 10; ++n) {
        ASSERT_FALSE(head->At("Panel_Anger/Image_Ending1").IsShownItself()) << "food " << n;
        TapFood(n % 3);
        Feed();
        // One second until the count drops and half a second until the new foods show make 1.5 s;
        // 1.6 s leaves the table ready for the next tap.
        head->WaitSeconds(1.6f);
    }
    EXPECT_EQ(TextAt("Image_More"), "0 剩余");
    EXPECT_TRUE(head->At("Panel_Anger/Image_Ending1").IsShownItself());
    EXPECT_FALSE(head->At("Panel_End/Image_End").IsShownItself());
    head->WaitSeconds(3.1f);
    EXPECT_TRUE(EndShown());
    EXPECT_EQ(EndText(), DM().strs[15]);
    EXPECT_EQ(Requests("ShowAngerEndAD"), 1);
    EXPECT_EQ(Requests("ShowPassAD"), 0);
    // An ordinary pass of level 0 would have stored level 1 here.
    EXPECT_EQ(store->GetInt("level"), 0);
}

TEST_F(AngerMaxMode, LeftoverBagsAndDarknessGoBeforeTheAngryFoods) {
    Launch(3, {{"level", 5}, {"anger", 9}});
    UntilCanDrag();
    DealBaggedAndDark();
    ASSERT_TRUE(TableDark());

    // The step from 9 to 10 is taken directly, so the bags and the darkness are still on the table
    // when the mode starts.
    DM().SetAngerText();
    UntilCanDrag();
    head->WaitSeconds(0.6f);
    ExpectTableClear();
}

}  // namespace
