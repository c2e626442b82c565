// The player's own pace: a tap that finishes the line being typed, and the
// text speed kept in the settings.
#include <functional>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/anim/Jolt.h"
#include "game/state/TextSpeed.h"
#include "game/state/TxtReader.h"

namespace {

int Shakes(const eng::Object& o) {
    int n = 0;
    for (auto& c : o.Components())
        if (auto* j = dynamic_cast<eng::Jolt*>(c.get()); j && j->kind == eng::Jolt::Kind::Shake) n += j->Plays();
    return n;
}

class Pace : public GameFixture {
protected:
    std::string Said() const { return DM().dialog_Text->text; }
    size_t mark = 0;
    void Mark() { mark = speakers->played.size(); }
    std::vector<std::string> Since() const {
        std::vector<std::string> out;
        for (size_t i = mark; i < speakers->played.size(); ++i) out.push_back(speakers->played[i].name);
        return out;
    }
    int BlipsSince() const {
        int n = 0;
        for (auto& s : Since()) n += s.rfind("voice_", 0) == 0;
        return n;
    }
    bool Heard(const std::string& name) const {
        for (auto& s : Since())
            if (s == name) return true;
        return false;
    }
    // The wanted food fed; the tomato eats (2 s), then types the next request.
    void FeedRight() {
        TapFood(WantedDish());
        Feed();
    }
    // What the table holds once it takes foods again.
    struct Table {
        std::string said, wanted;
        std::vector<int> nums;
        std::vector<std::string> dishes;
        bool operator==(const Table&) const = default;
    };
    Table Now() const { return {Said(), GM().eatFoodName, DM().nums, {FoodSprite(0), FoodSprite(1), FoodSprite(2)}}; }
};

// Where a tap lands while the request types: each finishes the line and does
// nothing else, and the game goes on as an unhurried one.
TEST_F(Pace, ATapWhileTheRequestTypesFinishesItAndTheGameGoesOnUnchanged) {
    // The same game left to type: the same taps up to the moment of the hurry.
    Launch();
    UntilCanDrag();
    FeedRight();
    head->WaitSeconds(3.35f);
    ASSERT_TRUE(head->RunUntil([] { return ::GM().isCanDrag; }));
    const Table unhurried = Now();

    struct Case {
        const char* name;
        std::function<eng::Vec2()> where;
    };
    const std::vector<Case> cases{
        {"a food on its dish", [] { return Food(0).rect.WorldPosition(); }},
        {"the tomato", [this] { return head->At("Canvas/Panel_GO/Tomato").rect.WorldPosition(); }},
        {"the bubble", [this] { return head->At("Canvas/Panel_Text/Image_TextBG").rect.WorldPosition(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        UntilCanDrag();
        FeedRight();
        // Eating (2 s), the wait before the line (1 s), then a few characters.
        head->WaitSeconds(3.35f);
        ASSERT_TRUE(DM().IsTyping());
        const std::string line = DM().strs[0] + *game::TxtReader::GetContent(GM().eatFoodName);
        ASSERT_LT(Said().size(), line.size());
        Mark();
        const int shakes = Shakes(Food(0));
        head->TapAt(c.where());
        EXPECT_EQ(Said(), line);
        EXPECT_FALSE(DM().IsTyping());
        EXPECT_EQ(BlipsSince(), 0);
        EXPECT_FALSE(Heard("refused"));
        EXPECT_FALSE(Heard("pickup"));
        EXPECT_FALSE(GM().IsHolding());
        EXPECT_EQ(Shakes(Food(0)), shakes);
        // The wait after the line is the script's own: 0.5 s, then the table.
        EXPECT_FALSE(GM().isCanDrag);
        head->WaitSeconds(0.4f);
        EXPECT_FALSE(GM().isCanDrag);
        ASSERT_TRUE(head->RunUntil([] { return ::GM().isCanDrag; }, 0.2f));
        EXPECT_EQ(Now(), unhurried);
        EXPECT_EQ(BlipsSince(), 0);
    }
}

// Taps when nothing is typing do what they did before: a food refuses while
// the tomato eats or waits to speak, or once its line is whole.
TEST_F(Pace, ATapWhenNothingTypesIsRefusedAsBefore) {
    Launch();
    UntilCanDrag();
    FeedRight();
    // The new deal is on the dishes at 2 s; the line begins a second later.
    head->WaitSeconds(2.5f);
    ASSERT_FALSE(DM().IsTyping());
    Mark();
    TapFood(0);
    EXPECT_TRUE(Heard("refused"));
    EXPECT_EQ(Said(), "");
    // Once the line is whole, during the half second after it.
    ASSERT_TRUE(head->RunUntil([] { return DM().IsTyping(); }, 2));
    ASSERT_TRUE(head->RunUntil([] { return !DM().IsTyping(); }, 10));
    const std::string said = Said();
    head->Frames(3);
    ASSERT_FALSE(GM().isCanDrag);
    Mark();
    TapFood(0);
    EXPECT_TRUE(Heard("refused"));
    EXPECT_EQ(Said(), said);
}

// The speeds: the wait after each character, and how a line appears.
TEST_F(Pace, EachTextSpeedTypesTheLineAtItsPace) {
    EXPECT_FLOAT_EQ(game::CharacterWait(0.1f, game::TextSpeed::Normal), 0.1f);
    EXPECT_FLOAT_EQ(game::CharacterWait(0.3f, game::TextSpeed::Fast), 0.1f);
    EXPECT_FLOAT_EQ(game::CharacterWait(0.1f, game::TextSpeed::Instant), 0.0f);
    struct Case {
        const char* setting;  // as the settings hold it
        bool word;
        std::string at45ms;  // 45 ms after the first character
        int blips;
    };
    const std::vector<Case> cases{
        {"", false, "番", 4},     {"0", false, "番", 4},         {"normal", true, "番", 4},
        {"1", false, "番茄", 4},  {"fast", true, "番茄", 4},     {"2", false, "番茄ab", 1},
        {"instant", true, "番茄ab", 1}, {"7", false, "番", 4}, {"quick", true, "番", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        settings->DeleteAll();
        if (c.word) settings->SetText("textspeed", c.setting);
        else if (*c.setting) settings->SetInt("textspeed", std::stoi(c.setting));
        Launch();
        UntilCanDrag();
        Mark();
        DM().StartSequence(DM().TextDeal("番茄ab", 0.5f, 0.1f, 0.0f, false));
        head->WaitSeconds(0.545f);
        EXPECT_EQ(Said(), c.at45ms);
        ASSERT_TRUE(head->RunUntil([] { return !DM().IsTyping(); }, 1));
        EXPECT_EQ(Said(), "番茄ab");
        EXPECT_EQ(BlipsSince(), c.blips);
    }
}

TEST_F(Pace, TheSwitchCyclesTheSpeedsAndNextTextSpeedComesBackToNormal) {
    using game::TextSpeed;
    EXPECT_EQ(game::NextTextSpeed(TextSpeed::Normal), TextSpeed::Fast);
    EXPECT_EQ(game::NextTextSpeed(TextSpeed::Fast), TextSpeed::Instant);
    EXPECT_EQ(game::NextTextSpeed(TextSpeed::Instant), TextSpeed::Normal);
    NewRun(7);
    app->Begin(0);
    head.emplace(*app);
    head->Frames(2);
    for (const char* label : {"文字:正常", "文字:快", "文字:立即", "文字:正常"}) {
        EXPECT_EQ(TextAt("Canvas/Panel_Main/Button_TextSpeed"), label);
        head->Tap("Canvas/Panel_Main/Button_TextSpeed");
    }
    EXPECT_EQ(settings->GetInt("textspeed"), 1);
}

// An ending wipes the progress; the chosen speed is the player's and stays.
TEST_F(Pace, TheTextSpeedOutlivesAnEndingsWipe) {
    settings->SetInt("textspeed", 2);
    Launch(7, {{"level", 3}, {"points", 40}});
    UntilCanDrag();
    DM().StartSequence(GM().gameOver->InitEnd6());
    ASSERT_TRUE(head->RunUntil([this] { return store->All().empty(); }, 30));
    EXPECT_EQ(settings->GetInt("textspeed"), 2);
    EXPECT_EQ(game::ReadTextSpeed(), game::TextSpeed::Instant);
}

}  // namespace
