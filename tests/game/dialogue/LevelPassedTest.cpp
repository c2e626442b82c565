// The level-passed panel: what it sums up, the stars by the anger left, and
// the level's best points kept in the settings across an ending's wipe.
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/assets/TextCatalogue.h"
#include "game/dialogue/LevelPassed.h"
#include "game/state/BestScore.h"
#include "game/state/StoredValues.h"

namespace {

class LevelPassed : public GameFixture {
protected:
    // Feed `right` right foods with an anger step after the first `breakAfter`,
    // then pass the level; returns once the panel shows.
    void PassLevel(int right, int breakAfter = -1) {
        UntilCanDrag();
        for (int i = 0; i < right; ++i) {
            if (i == breakAfter) DM().SetAngerText();
            DM().SetPointText();
        }
        DM().nums[1] = 1;
        DM().SetMoreText();
        ASSERT_TRUE(head->RunUntil([this] { return Shown("Panel_End/Image_End"); }));
    }
    bool Shown(const std::string& path) { return head->At(path).IsShown(); }
    std::string Panel(const std::string& child) { return TextAt("Panel_End/Image_End/" + child); }
    int Stars() {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += head->At("Panel_End/Image_End/Stars/Star" + std::to_string(i)).Get<eng::Image>()->sprite == "star_full";
        return n;
    }
};

TEST(LevelStars, ByTheAngerLeft) {
    struct Case {
        int anger, stars;
    };
    for (const Case c : std::vector<Case>{{0, 3}, {3, 3}, {4, 2}, {6, 2}, {7, 1}, {9, 1}})
        EXPECT_EQ(game::StarsFor(c.anger), c.stars) << "anger " << c.anger;
}

TEST_F(LevelPassed, ThePanelSumsUpTheLevel) {
    // Five right foods, an anger step, then three: the best run is five.
    Launch(7, {{"anger", 4}, {"level", 2}});
    PassLevel(8, 5);
    EXPECT_EQ(Panel("Text_End"), eng::TextCatalogue::Say("level.passed", {"3"}));
    EXPECT_EQ(Panel("Text_Points"), "本关积分：" + std::to_string(DM().nums[0]));
    EXPECT_EQ(Panel("Text_Fed"), "喂饱：8 份");
    EXPECT_EQ(Panel("Text_Streak"), "最长连击：5");
    // Anger 4 carried in, one step: 5 left, two stars.
    EXPECT_EQ(Stars(), 2);
    EXPECT_EQ(Panel("Text_Best"), "最高：" + std::to_string(DM().nums[0]));
    EXPECT_TRUE(Shown("Panel_End/Image_End/Next"));
    EXPECT_TRUE(Shown("Panel_End/Image_End/Back"));
}

TEST_F(LevelPassed, TheBestOutlivesAnEndingsWipeAndANewRecordShowsOnlyWhenBeaten) {
    struct Pass {
        int right;
        int best;
        bool record;
    };
    // Each right food of a fresh streak scores 1, 1, then 3 each.
    const std::vector<Pass> passes{
        {4, 8, false},  // the first pass sets the mark
        {3, 8, false},  // 5 points: less
        {4, 8, false},  // 8: a tie is no record
        {5, 11, true},  // 11: beaten
    };
    for (size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i));
        Launch(7, {{"level", 0}});
        PassLevel(passes[i].right);
        EXPECT_EQ(Panel("Text_Best"), "最高：" + std::to_string(passes[i].best));
        EXPECT_EQ(Shown("Panel_End/Image_End/Text_Record"), passes[i].record);
        EXPECT_EQ(settings->GetInt("best1"), passes[i].best);
        // An ending wipes the store, never the settings.
        DM().StartSequence(GM().gameOver->InitEnd6());
        ASSERT_TRUE(head->RunUntil([this] { return Shown("Panel_End/Image_End2"); }));
        EXPECT_TRUE(store->All().empty());
        EXPECT_EQ(settings->GetInt("best1"), passes[i].best);
    }
}

TEST_F(LevelPassed, ADamagedBestReadsWithinItsRange) {
    settings->SetInt("best2", -50);
    settings->SetInt("best3", 2'000'000'000);
    Launch();
    EXPECT_EQ(game::BestScore::Of(2), 0);
    EXPECT_EQ(game::BestScore::Of(3), game::kPointsMax);
    // A damaged low best is still a best there was: beating it is a record.
    EXPECT_TRUE(game::BestScore::Offer(2, 1));
    EXPECT_FALSE(game::BestScore::Offer(3, 5));
    EXPECT_EQ(settings->GetInt("best2"), 1);
}

}  // namespace
