// "下一关" on the level-passed panel: straight to the next level's table
// through the loading screen, landing as "返回" then "开始游戏" would.
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Widgets.h"
#include "game/dialogue/DialogManager.h"
#include "game/state/Global.h"
#include "game/table/GM.h"

namespace {

// What a player finds at the next level's table.
struct Landing {
    int32_t level = 0;
    int32_t points = 0;
    std::array<int32_t, 6> props{};
    std::map<std::string, int32_t> stored;
    std::string more, anger, pointLine;
    bool operator==(const Landing&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Landing& l) {
    out << "level " << l.level << ", points " << l.points << ", props";
    for (int32_t p : l.props) out << " " << p;
    return out << ", counters \"" << l.more << "\" \"" << l.anger << "\" \"" << l.pointLine << "\"";
}

class LevelFlow : public ScreensFixture {
protected:
    // From the start screen to the table, then pass the level at once with
    // `right` right foods; returns once the level-passed panel shows.
    void PlayToPanel(int right) {
        head->Tap("Canvas/Panel_Main/Enter");
        UntilTable();
        auto& dm = *game::GM::Instance->dialogManager;
        for (int i = 0; i < right; ++i) dm.SetPointText();
        dm.nums[1] = 1;
        dm.SetMoreText();
        ASSERT_TRUE(head->RunUntil([this] { return Active("Canvas/Panel_End/Image_End"); }));
    }
    void UntilTable() {
        ASSERT_TRUE(head->RunUntil([this] {
            return app->SceneNumber() == 1 && game::GM::Instance && game::GM::Instance->isCanDrag;
        }));
    }
    Landing Landed() {
        auto text = [this](const std::string& path) { return At(path).FindBelow<eng::Text>(true)->text; };
        return {game::BattleLevel::currentLevel(),
                game::Global::GetPointsAll(),
                *game::Global::propsCount,
                store->All(),
                text("Canvas/Panel_Text/Image_More"),
                text("Canvas/Panel_Text/Image_Anger"),
                text("Canvas/Panel_Text/Image_Point")};
    }
};

TEST_F(LevelFlow, NextLandsOnTheNextTableAsBackThenStartWould) {
    const std::vector<int> levels{0, 2, 4, 5};
    for (int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::map<std::string, int32_t> stored{
            {"level", level}, {"points", 37}, {"anger", 2}, {"props1", 3}, {"props4", 1}};

        store->DeleteAll();
        Launch(0, stored);
        PlayToPanel(5);
        head->Tap("Canvas/Panel_End/Image_End/Back");
        ASSERT_TRUE(head->RunUntil([this] { return app->SceneNumber() == 0; }));
        head->Frame();
        // Back keeps its meaning: the start screen, waiting for 开始游戏.
        EXPECT_TRUE(Active("Canvas/Panel_Main"));
        EXPECT_FALSE(Active("Canvas/Panel_Loading"));
        head->Tap("Canvas/Panel_Main/Enter");
        UntilTable();
        const Landing byBack = Landed();

        store->DeleteAll();
        Launch(0, stored);
        PlayToPanel(5);
        head->Tap("Canvas/Panel_End/Image_End/Next");
        ASSERT_TRUE(head->RunUntil([this] { return app->SceneNumber() == 0; }));
        // Through the loading screen, from the first frame the start scene
        // is drawn, with nothing else of the start screen shown.
        EXPECT_TRUE(Active("Canvas/Panel_Loading"));
        EXPECT_FALSE(Active("Canvas/Panel_Main"));
        EXPECT_FALSE(Active("Canvas/Panel/tomato"));
        UntilTable();
        const Landing byNext = Landed();

        EXPECT_EQ(byNext, byBack);
        EXPECT_EQ(byNext.level, level + 1);
        EXPECT_EQ(byNext.points, 37 + 11);
        EXPECT_EQ(byNext.props[1], 3);
        EXPECT_EQ(byNext.props[4], 1);
    }
}

TEST_F(LevelFlow, AStartScreenReachedOtherwiseWaitsForItsButton) {
    Launch(0, {{"level", 1}});
    PlayToPanel(1);
    head->Tap("Canvas/Panel_End/Image_End/Next");
    UntilTable();
    // Back from this table: the ask was used up by the last start screen.
    game::GM::Instance->dialogManager->nums[1] = 1;
    game::GM::Instance->dialogManager->SetMoreText();
    ASSERT_TRUE(head->RunUntil([this] { return Active("Canvas/Panel_End/Image_End"); }));
    head->Tap("Canvas/Panel_End/Image_End/Back");
    ASSERT_TRUE(head->RunUntil([this] { return app->SceneNumber() == 0; }));
    head->Frames(200);
    EXPECT_EQ(app->SceneNumber(), 0);
    EXPECT_TRUE(Active("Canvas/Panel_Main"));
}

}  // namespace
