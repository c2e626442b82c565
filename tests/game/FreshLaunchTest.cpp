// A played run leaves nothing behind: the next app run on a fresh store dumps
// exactly as a first launch does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim/Scenario.h"
#include "game/Game.h"

namespace {

using Json = nlohmann::json;

eng::sim::ScenarioOptions GameOptions() {
    eng::sim::ScenarioOptions o;
    o.assetsDir = game::DefaultAssetsDir();
    o.makeConfig = game::MakeConfig;
    return o;
}

// Run `lines` in a new app run (each must hold) and give its dump without the
// log, which gathers every run's lines.
Json Play(const std::vector<std::string>& lines) {
    eng::sim::Scenario s(GameOptions());
    for (auto& line : lines) {
        std::string answer;
        EXPECT_TRUE(s.RunLine(line, answer)) << line << ": " << answer;
    }
    Json d = s.Dump();
    d.erase("log");
    return d;
}

// A launch on a fresh store, up to the start screen's loading.
const std::vector<std::string> kLaunch = {"seed 11", "start", "wait 1"};

}  // namespace

TEST(FreshLaunch, APlayedRunLeavesNothingForTheNextLaunch) {
    const Json first = Play(kLaunch);
    // Points, anger, props and a level from the store, a purchase, a food
    // fed at the table (a selection on the way), and a host message still
    // queued when the run ends.
    const Json played = Play({
        "seed 3", "store points 600", "store anger 2", "store level 1", "store props1 2", "start",
        "tap Panel_Main/Shop", "tap Canvas/Panel_Shop/Shop/Slot0", "expect field Global.pointsAll 580",
        "tap Canvas/Panel_Shop/Button_Return",
        "tap Panel_Main/Enter", "until scene 1 within 10", "until field GM.isCanDrag true",
        "tap sprite:${GM.eatFoodName}", "tap Canvas/Panel_GO/Tomato", "wait 2.5",
        "expect field BattleLevel.currentLevel 1", "host ADSS AddProp_CallBack",
    });
    ASSERT_NE(played["statics"], first["statics"]);
    ASSERT_EQ(played["scene"], 1);

    const Json again = Play(kLaunch);
    for (const char* key : {"statics", "objects", "selected", "scene", "time", "frame", "clockScale", "store", "requests"})
        EXPECT_EQ(again[key], first[key]) << key;
}
