/*
 * Works the dialogue manager directly on a launched play scene: its counters, its typed lines and
 * what they store. In nums, slot 0 holds the points, slot 1 the foods left and slot 2 the empty
 * tables in a row. The tests wait until dragging is allowed before they start, so the opening
 * speech does not mix with what they check. Scripts are run to their end when the result matters,
 * or just started when a test has to look at them halfway. The last test checks how the requests
 * wrap in the bubble.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../GameFixture.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/platform/common/TextLayout.h"
#include "game/anger/AngerMax.h"
#include "game/state/TxtReader.h"
#include "game/table/FoodManager.h"

namespace {

using Dialogue = GameFixture;

std::string Said() { return DM().dialog_Text->text; }
// Run a script on the dialogue manager to its end.
void RunScript(eng::Headless& head, eng::Sequence script) {
    // The handle outlives the moved script and tells when it has ended. Frames run until then, so
    // typing delays and pauses are played in full.
    eng::SequenceHandle h = DM().StartSequence(std::move(script));
    ASSERT_TRUE(head.RunUntil([&h] { return h.Ended(); }));
}
bool Requested(const eng::RecordingHost& host, const std::string& name) {
    return std::find(host.requests.begin(), host.requests.end(), name) != host.requests.end();
}

TEST_F(Dialogue, TheStreakScoresOneOneThreesTenThenOneAgain) {
    Launch();
    UntilCanDrag();
    // The first two foods score 1, the third to ninth 3 and the tenth 10: 2 + 21 + 10 = 33 for a
    // full streak. The eleventh starts a new one.
    const std::vector<int> added{1, 1, 3, 3, 3, 3, 3, 3, 3, 10, 1, 1, 3};
    int total = 0;
    for (size_t i = 0; i < added.size(); ++i) {
        DM().SetPointText();
        total += added[i];
        ASSERT_EQ(DM().nums[0], total) << "food " << i + 1;
        if (i == 9) {
            EXPECT_EQ(total, 33);
        }
    }
    EXPECT_EQ(TextAt("Image_Point"), "积分:" + std::to_string(total));
}

TEST_F(Dialogue, AnAngerStepBreaksTheStreak) {
    Launch();
    UntilCanDrag();
    // Eight foods put the streak where the next one would score 3; the anger step in between must
    // bring it back to 1.
    for (int i = 0; i < 8; ++i) DM().SetPointText();
    const int before = DM().nums[0];
    DM().SetAngerText();
    DM().SetPointText();
    EXPECT_EQ(DM().nums[0], before + 1);
}

TEST_F(Dialogue, TheCountersReadAsTheTableShowsThem) {
    Launch(7, {{"anger", 3}, {"level", 2}});
    UntilCanDrag();
    EXPECT_EQ(TextAt("Image_Point"), "积分:0");
    EXPECT_EQ(TextAt("Image_More"), "20 剩余");
    EXPECT_EQ(TextAt("Image_Anger"), "愤怒值:3");
    // Points can be below zero and keep their sign on screen. The first food of a streak adds 1,
    // so -4 becomes -3.
    DM().nums[0] = -4;
    DM().SetPointText();
    EXPECT_EQ(TextAt("Image_Point"), "积分:-3");
    DM().SetMoreText();
    EXPECT_EQ(TextAt("Image_More"), "19 剩余");
}

TEST_F(Dialogue, TheRequestSaysTheFoodsLineXXXWhenGarbledAndLineZeroAloneWhenUnknown) {
    Launch();
    UntilCanDrag();
    const std::string& opening = DM().strs[0];
    GM().eatFoodName = "apple";
    RunScript(*head, DM().SetEatText());
    EXPECT_EQ(Said(), opening + "红彤彤、咬一口咔嚓响的苹果！");
    // Garbling replaces the food's own line and leaves the opening as it was. The flag is cleared
    // again below, or the unknown food would be tested with it still on.
    GM().foodManager->isFuzzySound = true;
    RunScript(*head, DM().SetEatText());
    EXPECT_EQ(Said(), opening + "XXX");
    GM().foodManager->isFuzzySound = false;
    // Food names are matched with their case, so this one has no line and the tomato says just the
    // opening.
    GM().eatFoodName = "Apple";
    RunScript(*head, DM().SetEatText());
    EXPECT_EQ(Said(), opening);
    EXPECT_TRUE(GM().isCanDrag);
    EXPECT_TRUE(head->At("Tomato/Image_Smile").IsShownItself());
}

TEST_F(Dialogue, TenEmptyTablesInARowEndTheGameWithoutATenthAngerStep) {
    Launch();
    UntilCanDrag();
    for (int i = 1; i <= 9; ++i) {
        RunScript(*head, DM().SetNoFoodEatText());
        ASSERT_EQ(DM().nums[2], i);
    }
    // Each of the nine empty tables also cost an anger step. A tenth step would start anger max,
    // so the tenth table has to end the game before taking it.
    EXPECT_EQ(store->GetInt("anger"), 9);
    DM().StartSequence(DM().SetNoFoodEatText());
    ASSERT_TRUE(head->RunUntil([this] { return head->At("Panel_End/Image_End2").IsShownItself(); }));
    // The tenth table ends the game without being counted, so the counter stays at 9.
    EXPECT_EQ(DM().nums[2], 9);
    EXPECT_FALSE(DM().isEnterAngerMax);
    EXPECT_TRUE(head->At("Panel_Other/Image_Ten").IsShownItself());
    EXPECT_EQ(TextAt("Panel_End/Image_End2/Text_End"), DM().strs[19]);
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(Requested(*host, "ShowNoFoodEatEndAD"));
    EXPECT_EQ(game::BattleLevel::currentLevel(), 0);
}

TEST_F(Dialogue, PassingLevelZeroStoresTheRewardsAndShowsLevelOne) {
    Launch(7, {{"points", 100}, {"anger", 2}});
    UntilCanDrag();
    DM().SetPointText();
    // One food left: the next SetMoreText takes the count to zero and passes the level.
    DM().nums[1] = 1;
    DM().SetMoreText();
    // Stored at once, before the tomato has typed its line.
    EXPECT_EQ(store->GetInt("level"), 1);
    // The 100 points carried over plus 1 for the first food of a streak.
    EXPECT_EQ(store->GetInt("points"), 101);
    EXPECT_EQ(store->GetInt("anger"), 2);
    EXPECT_FALSE(head->At("Panel_End/Image_End").IsShownItself());
    ASSERT_TRUE(head->RunUntil([this] { return head->At("Panel_End/Image_End").IsShownItself(); }));
    EXPECT_EQ(TextAt("Panel_End/Image_End/Text_End"), eng::TextCatalogue::Say("level.passed", {"1"}));
    EXPECT_TRUE(Requested(*host, "ShowPassAD"));
    head->Tap("Panel_End/Image_End/Back");
    head->Frames(2);
    EXPECT_EQ(app->SceneNumber(), 0);
}

TEST_F(Dialogue, AngerCarriedOverAtNineEntersAngerMaxOnTheFirstStep) {
    Launch(7, {{"anger", 9}});
    UntilCanDrag();
    // Takes anger from 9 to 10. The ending number is stored at once, and the wipe that removes it
    // waits for the speech to finish.
    DM().SetAngerText();
    EXPECT_TRUE(DM().isEnterAngerMax);
    EXPECT_EQ(store->GetInt("ending"), 1);
    EXPECT_EQ(TextAt("Image_More"), "10 剩余");
    EXPECT_TRUE(head->At("Panel_Anger/Image_Red").IsShownItself());
    // Once the speech is over the store is wiped and angry foods are out.
    ASSERT_TRUE(head->RunUntil([] { return GM().isCanDrag; }));
    head->WaitSeconds(0.6f);
    EXPECT_TRUE(store->All().empty());
    const auto& angry = GM().angerMax->angerSprite;
    EXPECT_NE(std::find(angry.begin(), angry.end(), FoodSprite(0)), angry.end());
}

TEST_F(Dialogue, AnEmptyTableThatStartsAngerMaxLeavesNoControlDuringTheSpeech) {
    Launch(7, {{"anger", 9}});
    UntilCanDrag();
    DM().StartSequence(DM().SetNoFoodEatText());
    ASSERT_TRUE(head->RunUntil([] { return DM().isEnterAngerMax; }));
    // The empty table's script is still under way when its anger step starts the speech. One more
    // frame gives it the chance to hand dragging back too early.
    head->Frame();
    EXPECT_FALSE(GM().isCanDrag);
    // Control comes back when the speech hands it back, and not before.
    bool talking = true;
    ASSERT_TRUE(head->RunUntil([&] {
        if (GM().isCanDrag) return true;
        // Overwritten on each check until dragging returns, so it ends up telling whether the
        // bubble still had text just before control came back.
        talking = !Said().empty();
        return false;
    }));
    EXPECT_TRUE(talking);
}

// Anger 10 or more at a level's start (a store that lost its ending, or was
// edited) plays on one step short of anger max; no sum on it overflows.
TEST_F(Dialogue, AngerOfTenOrMoreAtALevelsStartPlaysOnFromNine) {
    // 10 and 11 lie at and just past the limit; INT32_MAX is there because adding one to it would
    // overflow if it were not first brought down to 9.
    for (int32_t stored : {10, 11, 98, INT32_MAX}) {
        SCOPED_TRACE(stored);
        // The round before leaves an ending number and anger 10 in the store; without this they
        // would be carried into the next launch.
        store->DeleteAll();
        Launch(7, {{"anger", stored}});
        UntilCanDrag();
        EXPECT_EQ(TextAt("Image_Anger"), "愤怒值:9");
        EXPECT_EQ(game::Global::anger, 9);
        DM().SetAngerText();
        EXPECT_TRUE(DM().isEnterAngerMax);
        EXPECT_EQ(store->GetInt("ending"), 1);
        EXPECT_EQ(store->GetInt("anger"), 10);
    }
}

TEST_F(Dialogue, TheTypewriterClearsTypesAndLeavesDraggingAloneWhenAsked) {
    Launch();
    UntilCanDrag();
    // Half a second of waiting, then a character every 0.1 s: the first at 0.5 s, the second at
    // 0.6 s and the fourth at 0.8 s. The checks at 0.55, 0.65 and 0.9 s fall between or after
    // these. The last argument says whether the script may take dragging away.
    DM().StartSequence(DM().TextDeal("番茄ab", 0.5f, 0.1f, 0.0f, false));
    EXPECT_EQ(Said(), "");
    EXPECT_TRUE(GM().isCanDrag);
    head->WaitSeconds(0.55f);
    EXPECT_EQ(Said(), "番");
    head->WaitSeconds(0.1f);
    EXPECT_EQ(Said(), "番茄");
    head->WaitSeconds(0.25f);
    EXPECT_EQ(Said(), "番茄ab");
    // An empty line still clears the bubble, and with the last argument true dragging is off when
    // the script ends.
    RunScript(*head, DM().TextDeal("", 0.2f, 0.1f, 0.2f, true));
    EXPECT_EQ(Said(), "");
    EXPECT_FALSE(GM().isCanDrag);
}

// How the tomato's requests read in its bubble: wrapped as the front ends wrap
// them (each character of these lines is one em wide in the game's Chinese
// font), no line break falls inside the name of the food asked for, as in
// "巧克" / "力～".
TEST_F(Dialogue, EveryRequestWrapsInTheBubbleWithNoFoodsNameCut) {
    Launch();
    // Each food comes with the words that must stay whole. For most combined foods these include
    // the ingredients as well as the dish.
    const std::vector<std::pair<std::string, std::vector<std::string>>> said{
        {"apple", {"苹果"}},       {"bread", {"面包"}},          {"cheese", {"奶酪"}},
        {"banana", {"香蕉"}},      {"egg", {"鸡蛋"}},            {"milk", {"牛奶"}},
        {"meat", {"肉肉"}},        {"fish", {"鱼"}},             {"rice", {"米饭"}},
        {"potato", {"土豆"}},      {"corn", {"玉米棒"}},         {"butter", {"黄油"}},
        {"carrot", {"胡萝卜"}},    {"grapes", {"葡萄"}},         {"strawberry", {"草莓"}},
        {"watermelon", {"西瓜"}},  {"chocolate", {"巧克力"}},    {"lemon", {"柠檬"}},
        {"breadcheese", {"三明治", "面包", "奶酪"}},             {"breadmeat", {"汉堡包", "面包", "肉肉"}},
        {"ricefish", {"寿司", "米饭", "鱼"}},                    {"cornbutter", {"爆米花", "玉米", "黄油"}},
        {"eggmilk", {"布丁", "鸡蛋", "牛奶"}},                   {"bananamilk", {"香蕉奶昔", "香蕉", "牛奶"}},
        {"potatomeat", {"土豆炖肉"}},
    };
    const eng::Text& bubble = *DM().dialog_Text;
    const eng::Rect& room = bubble.object().rect;
    // The room for text is the bubble's width at its scale on screen, less the padding on both
    // sides.
    const int width = int(room.Size().x * room.WorldScale().x - bubble.padding.left - bubble.padding.right);
    const int em = bubble.fontSize;
    // Counts code points, not bytes, since a Chinese character takes several bytes in UTF-8.
    auto measure = [em](const std::string& s) { return int(eng::SplitCodePoints(s).size()) * em; };
    for (const auto& [food, names] : said) {
        SCOPED_TRACE(food);
        const std::optional<std::string> line = game::TxtReader::GetContent(food);
        ASSERT_TRUE(line.has_value());
        // The opening is wrapped together with the food's line because its length decides where
        // the breaks in that line fall.
        const std::vector<std::string> lines = eng::WrapText(DM().strs[0] + *line, width, measure);
        std::string joined;
        for (const std::string& l : lines) joined += (joined.empty() ? "" : "|") + l;
        // The wrapped lines are joined with a bar, so a name cut by a break has a bar inside it,
        // as in "巧克|力", and is no longer found.
        for (const std::string& name : names) EXPECT_NE(joined.find(name), std::string::npos) << joined << " cuts " << name;
    }
}

}  // namespace
