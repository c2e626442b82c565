// The fading caption: it shows where it is put, rises, fades, and switches
// itself off with its tints as authored, whatever shows it again meanwhile.
#include "../screens/ScreensFixture.h"

#include "engine/base/Clock.h"
#include "engine/ui/Widgets.h"
#include "game/effects/Caption.h"

namespace {

class CaptionTest : public ScreensFixture {
protected:
    void SetUp() override {
        Launch();
        caption = At("Canvas/Panel_Top/Caption").Get<game::Caption>();
        ASSERT_TRUE(caption);
        card = At("Canvas/Panel_Top/Caption/Image").Get<eng::Image>();
        words = At("Canvas/Panel_Top/Caption/Image/Text").Get<eng::Text>();
        cardAlpha = card->color.a;
    }
    eng::Vec2 Place() { return caption->object().rect.WorldPosition(); }
    // Frames until `seconds` of game time have gone since `from`.
    void RunTo(double from, double seconds) {
        while (eng::Clock::timeExact - from < seconds) head->Frame();
    }

    game::Caption* caption = nullptr;
    eng::Image* card = nullptr;
    eng::Text* words = nullptr;
    float cardAlpha = 1;
};

TEST_F(CaptionTest, RisesFadesAndSwitchesItselfOffAsAuthored) {
    ASSERT_FALSE(caption->object().IsShownItself());
    const double shown = eng::Clock::timeExact;
    caption->Show("积分不够", {300, 800});
    EXPECT_TRUE(caption->IsShowing());
    EXPECT_TRUE(caption->object().IsShown());
    EXPECT_EQ(words->text, "积分不够");
    EXPECT_FLOAT_EQ(Place().x, 300);
    EXPECT_FLOAT_EQ(Place().y, 800);

    // Before the fade: risen a little, fully drawn.
    RunTo(shown, (caption->seconds - caption->fade) * 0.5);
    EXPECT_LT(Place().y, 800);
    EXPECT_GT(Place().y, 800 - caption->rise);
    EXPECT_FLOAT_EQ(card->color.a, cardAlpha);
    EXPECT_FLOAT_EQ(words->color.a, 1);

    // In the fade: fainter, still shown.
    RunTo(shown, caption->seconds - caption->fade * 0.5);
    EXPECT_TRUE(caption->IsShowing());
    EXPECT_LT(words->color.a, 0.75f);
    EXPECT_GT(words->color.a, 0.0f);
    EXPECT_LT(card->color.a, cardAlpha);

    ASSERT_TRUE(head->RunUntil([this] { return !caption->IsShowing(); }, 5));
    EXPECT_FALSE(caption->object().IsShownItself());
    EXPECT_FLOAT_EQ(card->color.a, cardAlpha);
    EXPECT_FLOAT_EQ(words->color.a, 1);
    EXPECT_FLOAT_EQ(Place().y, 800);
}

TEST_F(CaptionTest, ShownAgainWhilePlayingItStartsOverAndEndsOnce) {
    caption->Show("已经买满了", {300, 800});
    RunTo(eng::Clock::timeExact, caption->seconds * 0.7);
    const double again = eng::Clock::timeExact;
    caption->Show("卡片不能买", {700, 1200});
    EXPECT_EQ(words->text, "卡片不能买");
    EXPECT_FLOAT_EQ(Place().y, 1200);
    EXPECT_FLOAT_EQ(words->color.a, 1);
    // The first showing's end passes: the second showing plays on.
    RunTo(again, caption->seconds * 0.5);
    EXPECT_TRUE(caption->IsShowing());
    EXPECT_FLOAT_EQ(Place().x, 700);
    ASSERT_TRUE(head->RunUntil([this] { return !caption->IsShowing(); }, 5));
    EXPECT_GE(eng::Clock::timeExact - again, caption->seconds);
    EXPECT_FALSE(caption->object().IsShownItself());
    EXPECT_FLOAT_EQ(words->color.a, 1);
}

TEST_F(CaptionTest, ItLeavesTheScreenAtRest) {
    caption->Show("积分不够", {300, 800});
    ASSERT_TRUE(head->RunUntil([this] { return app->NextDue() == eng::Due::kOnInput; }, 5));
    EXPECT_FALSE(caption->IsShowing());
}

}  // namespace
