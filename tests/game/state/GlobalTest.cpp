/*
 * Checks how the player's points, anger, prop counts and level move between the store and the
 * static state of Global and BattleLevel. A test seeds a RecordingStore, builds a PlayerStateRun
 * over it and usually creates the Global object, which loads everything but the level; the level
 * waits for its first use. Changes then stay in memory until a save call writes them, and the
 * recorded keys show which writes took place and in what order. The last tests cover out-of-range
 * stored values and sums at the upper limit of the points.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Statics.h"
#include "engine/app/App.h"
#include "engine/host/Host.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"
#include "game/state/Global.h"
#include "game/state/StoredValues.h"
#include "engine/base/Log.h"

namespace {

using game::BattleLevel;
using game::Global;

// A memory store that remembers the order of its writes.
class RecordingStore : public eng::MemoryStore {
public:
    void SetInt(const std::string& key, int32_t value) override {
        writes.push_back(key);
        eng::MemoryStore::SetInt(key, value);
    }
    std::vector<std::string> writes;
};

const std::vector<std::string> kPropKeys{"props0", "props1", "props2", "props3", "props4", "props5"};

// One app run over `store`, with the "Global" object made the way the start
// screen makes it.
class PlayerStateRun {
public:
    // The parameter hides the member of the same name and is empty once moved from, so the body
    // has to reach the store through this->store.
    explicit PlayerStateRun(std::shared_ptr<RecordingStore> store) : store(std::move(store)) {
        eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = this->store;
        config.host = std::make_shared<eng::RecordingHost>();
        config.seed = 7;
        app = std::make_unique<eng::App>(std::move(config));
    }
    // The values are loaded by the time this returns: tests read the statics straight afterwards,
    // without stepping the app.
    Global* CreateGlobal() {
        eng::Object* obj = app->CreateObject("Global");
        auto* global = obj->Add<Global>();
        eng::App::KeepAcrossScenes(obj);
        return global;
    }

    std::shared_ptr<RecordingStore> store;
    std::unique_ptr<eng::App> app;
};

std::shared_ptr<RecordingStore> StoreWith(const std::map<std::string, int32_t>& values) {
    auto store = std::make_shared<RecordingStore>();
    // The qualified call skips the recording override, so seeding leaves the list of writes empty
    // and a test sees only what the game wrote.
    for (auto& [k, v] : values) store->MemoryStore::SetInt(k, v);
    return store;
}

TEST(Global, EmptyStoreStartsFromNothing) {
    PlayerStateRun run(StoreWith({}));
    run.CreateGlobal();
    EXPECT_EQ(Global::GetPointsAll(), 0);
    EXPECT_EQ(Global::anger, 0);
    EXPECT_EQ(*Global::propsCount, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BattleLevel::currentLevel(), 0);
    EXPECT_TRUE(run.store->writes.empty()) << "loading must not write";
}

TEST(Global, SetUpLoadsEveryKey) {
    PlayerStateRun run(StoreWith({{"points", 120}, {"anger", 4}, {"props0", 1}, {"props1", 2}, {"props2", 3},
                                  {"props3", 4}, {"props4", 5}, {"props5", 1}, {"level", 3}}));
    EXPECT_EQ(Global::GetPointsAll(), 0) << "nothing is loaded before Global exists";
    run.CreateGlobal();
    EXPECT_EQ(Global::GetPointsAll(), 120);
    EXPECT_EQ(Global::anger, 4);
    EXPECT_EQ(*Global::propsCount, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(BattleLevel::currentLevel(), 3);
}

TEST(Global, PointsChangeInMemoryUntilSaved) {
    PlayerStateRun run(StoreWith({{"points", 10}}));
    run.CreateGlobal();
    // Worked through: 10 + 25 - 40 = -5 in memory, while the store keeps 10 until SavePoints. The
    // -5 is stored as it is; the StoredValues cases below show that a later read turns it into 0.
    Global::AddPointsAll(25);
    Global::ReducePointsAll(40);
    EXPECT_EQ(Global::GetPointsAll(), -5) << "spending does not stop at zero";
    EXPECT_EQ(run.store->GetInt("points"), 10);
    Global::SavePoints();
    EXPECT_EQ(run.store->GetInt("points"), -5);

    Global::anger = 7;
    EXPECT_EQ(run.store->GetInt("anger"), 0);
    Global::SaveAnger();
    EXPECT_EQ(run.store->GetInt("anger"), 7);
}

TEST(Global, ShopSlotsMapToProps) {
    struct Case {
        int32_t slot;
        int32_t prop;
    };
    // Slots 0, 1 and 5 keep their number, while 2, 3 and 4 go to props 4, 2 and 3. AddPropsCount
    // takes the shop slot and maps it itself, so passing it a prop index would raise the wrong
    // counter.
    const std::vector<Case> cases{{0, 0}, {1, 1}, {2, 4}, {3, 2}, {4, 3}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("shop slot " + std::to_string(c.slot));
        PlayerStateRun run(StoreWith({}));
        run.CreateGlobal();
        EXPECT_EQ(Global::SwitchCount(c.slot), c.prop);
        Global::AddPropsCount(c.slot);
        std::array<int32_t, 6> expected{};
        expected[size_t(c.prop)] = 1;
        EXPECT_EQ(*Global::propsCount, expected);
        EXPECT_EQ(run.store->writes, kPropKeys) << "every purchase stores all six counters, in index order";
        for (int i = 0; i < 6; ++i) EXPECT_EQ(run.store->GetInt(kPropKeys[size_t(i)]), expected[size_t(i)]);
    }
}

TEST(Global, SwitchCountPassesOtherValuesThrough) {
    // Since -1 comes back as -1 and 6 as 6, the result is a valid array index only for slots 0 to
    // 5. No app run is needed for the mapping.
    for (int32_t v : {-1, 6, 100}) EXPECT_EQ(Global::SwitchCount(v), v);
}

TEST(Global, SavePropsWritesTheSixKeysInOrder) {
    PlayerStateRun run(StoreWith({}));
    run.CreateGlobal();
    *Global::propsCount = {9, 8, 7, 6, 5, 4};
    Global::SaveProps();
    // Element N goes to key propsN with no slot mapping, and no range is applied on saving: props5
    // is stored as 4, although reading a stored 2 gives 1.
    EXPECT_EQ(run.store->writes, kPropKeys);
    EXPECT_EQ(run.store->All(), (std::map<std::string, int32_t>{
                                    {"props0", 9}, {"props1", 8}, {"props2", 7}, {"props3", 6}, {"props4", 5}, {"props5", 4}}));
}

TEST(Global, PropCountsAreSharedNotCopied) {
    PlayerStateRun run(StoreWith({}));
    run.CreateGlobal();
    // The prop bar holds the same array and changes it in place.
    game::PropsArray bar = Global::propsCount;
    // Shop slot 2 is prop 4, which is why the bar's element 4 goes up.
    Global::AddPropsCount(2);
    EXPECT_EQ((*bar)[4], 1);
    (*bar)[0] = 3;
    Global::SaveProps();
    EXPECT_EQ(run.store->GetInt("props0"), 3);

    // An ending gives Global a new array; the bar keeps the old one.
    Global::propsCount = std::make_shared<std::array<int32_t, 6>>();
    // Slot 0 is prop 0, so a change to the old array would have shown as 4 in the bar.
    Global::AddPropsCount(0);
    EXPECT_EQ((*bar)[0], 3);
    EXPECT_EQ((*Global::propsCount)[0], 1);
}

TEST(BattleLevel, SaveLevelAdvancesAndStores) {
    struct Case {
        std::map<std::string, int32_t> stored;
        int32_t after;
    };
    // A missing level counts as 0, so the first save stores 1. No Global object is made here:
    // SaveLevel loads the stored level itself before adding one, as in 4 becoming 5.
    const std::vector<Case> cases{{{}, 1}, {{{"level", 0}}, 1}, {{{"level", 4}}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.after - 1));
        PlayerStateRun run(StoreWith(c.stored));
        BattleLevel::SaveLevel();
        EXPECT_EQ(BattleLevel::currentLevel(), c.after);
        EXPECT_EQ(run.store->GetInt("level"), c.after);
        EXPECT_EQ(run.store->writes, std::vector<std::string>{"level"});
    }
}

TEST(BattleLevel, LoadsOnceAtFirstUse) {
    PlayerStateRun run(StoreWith({{"level", 2}}));
    // Stored before the first use: that is what the level reads.
    run.store->SetInt("level", 5);
    EXPECT_EQ(BattleLevel::currentLevel(), 5);
    // Later changes of the store do not reload it.
    run.store->SetInt("level", 1);
    run.store->DeleteAll();
    EXPECT_EQ(BattleLevel::currentLevel(), 5);
    // The level is handed out by reference, so this assignment replaces the loaded value directly,
    // without a store write.
    BattleLevel::currentLevel() = 0;
    EXPECT_EQ(BattleLevel::currentLevel(), 0);
}

TEST(PlayerStatics, DumpShowsTheStateWithoutLoadingTheLevel) {
    PlayerStateRun run(StoreWith({{"points", 3}, {"anger", 2}, {"props4", 1}, {"level", 4}}));
    run.CreateGlobal();
    EXPECT_EQ(eng::Statics::Get("Global.pointsAll"), 3);
    EXPECT_EQ(eng::Statics::Get("Global.anger"), 2);
    EXPECT_EQ(eng::Statics::Get("Global.propsCount"), nlohmann::json::parse("[0,0,0,0,1,0]"));
    // Null stands for a level not loaded yet. Reading the dump must not trigger the load, or
    // looking at the state would fix the level too early.
    EXPECT_TRUE(eng::Statics::Get("BattleLevel.currentLevel").is_null());
    // The dump did not load it: a store change before the first use still counts.
    run.store->SetInt("level", 6);
    EXPECT_TRUE(eng::Statics::Get("BattleLevel.currentLevel").is_null());
    EXPECT_EQ(BattleLevel::currentLevel(), 6);
    EXPECT_EQ(eng::Statics::Get("BattleLevel.currentLevel"), 6);
}

TEST(PlayerStatics, ANewRunReadsTheStoreAfresh) {
    // Both of the first two runs share this store, as two launches of the game would.
    auto store = StoreWith({{"points", 50}, {"level", 2}});
    game::PropsArray oldBar;
    {
        PlayerStateRun first(store);
        first.CreateGlobal();
        // Holding the old array keeps it alive, so the next run's array cannot reuse its address
        // and the inequality check below means something.
        oldBar = Global::propsCount;
        Global::AddPointsAll(10);
        Global::anger = 9;
        Global::AddPropsCount(1);
        EXPECT_EQ(BattleLevel::currentLevel(), 2);
        // The level goes from 2 to 3 and is stored, and AddPropsCount has already stored its
        // counters. Those survive the run; the 60 points and the anger of 9 exist only in memory.
        BattleLevel::SaveLevel();
        // Points and anger were never saved: the next run must not see them.
    }
    {
        PlayerStateRun second(store);
        // The old statics are gone as soon as the second app stands, before any Global loads:
        // neither the 60 points nor the stored 50 show yet.
        EXPECT_EQ(Global::GetPointsAll(), 0);
        EXPECT_EQ(Global::anger, 0);
        EXPECT_EQ(*Global::propsCount, (std::array<int32_t, 6>{}));
        EXPECT_NE(Global::propsCount, oldBar) << "a new run gets its own array";
        EXPECT_TRUE(eng::Statics::Get("BattleLevel.currentLevel").is_null());

        second.store->SetInt("level", 3);
        second.CreateGlobal();
        EXPECT_EQ(Global::GetPointsAll(), 50);
        EXPECT_EQ(Global::anger, 0);
        EXPECT_EQ(*Global::propsCount, (std::array<int32_t, 6>{0, 1, 0, 0, 0, 0}));
        EXPECT_EQ(BattleLevel::currentLevel(), 3);
    }
    {
        // A run over another store sees none of it.
        PlayerStateRun third(StoreWith({}));
        third.CreateGlobal();
        EXPECT_EQ(Global::GetPointsAll(), 0);
        EXPECT_EQ(BattleLevel::currentLevel(), 0);
    }
}

// A value no game writes (an edited or damaged store) is read as the nearest
// sound one, with one log line naming the key and what was found.
TEST(StoredValues, AreBroughtIntoRangeWithOneLogLineEach) {
    struct Case {
        const char* key;
        int32_t stored;
        int32_t read;
    };
    // The cases mark out the ranges: level 0 to 6, anger 0 to 10, props0 from 0, props4 up to 10,
    // props5 0 to 1, points 0 to kPointsMax. An ending is not moved to the nearest end: 7 reads as
    // 0, meaning none, and not as 6.
    const Case cases[] = {
        {"level", 99, 6},          {"level", -3, 0},          {"level", 6, 6},
        {"ending", 7, 0},          {"ending", -1, 0},         {"ending", 6, 6},
        {"anger", INT32_MAX, 10},  {"anger", -4, 0},          {"anger", 10, 10},
        {"points", -5, 0},         {"points", INT32_MAX, game::kPointsMax},
        {"points", 120, 120},      {"props0", -5, 0},         {"props4", 11, 10},
        {"props4", 10, 10},        {"props5", 2, 1},          {"props5", INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        // Every case gets a new run, which starts with a clear log, and no Global is made, so the
        // single ReadStored call accounts for any line found.
        PlayerStateRun run(StoreWith({{c.key, c.stored}}));
        EXPECT_EQ(game::ReadStored(c.key), c.read);
        const auto& log = eng::Log::Lines();
        if (c.read == c.stored) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find(std::string(c.key) + "=" + std::to_string(c.stored)), std::string::npos) << log[0];
        }
    }
}

TEST(StoredValues, TheGameReadsThemThroughTheChecks) {
    PlayerStateRun run(StoreWith({{"points", -7}, {"anger", 50}, {"props0", -5}, {"props2", 40}, {"level", 99}}));
    run.CreateGlobal();
    EXPECT_EQ(Global::GetPointsAll(), 0);
    EXPECT_EQ(Global::anger, 10);
    EXPECT_EQ((*Global::propsCount)[0], 0);
    EXPECT_EQ((*Global::propsCount)[2], 10);
    // A level past the last one would be a play scene that never deals.
    EXPECT_EQ(BattleLevel::currentLevel(), 6);
    // Five bad keys give five lines. The count has to come after the level check, because the
    // level is read, and its line logged, only at that first use.
    EXPECT_EQ(eng::Log::Lines().size(), 5u);
}

TEST(StoredValues, SumsOnThePointsSaturate) {
    PlayerStateRun run(StoreWith({{"points", game::kPointsMax - 5}}));
    run.CreateGlobal();
    // A plain 32-bit sum would overflow here; the points stop at the limit instead.
    Global::AddPointsAll(INT32_MAX);
    EXPECT_EQ(Global::GetPointsAll(), game::kPointsMax);
    // Reducing by a negative amount adds, and INT32_MIN has no positive counterpart in 32 bits, so
    // negating it first would overflow.
    Global::ReducePointsAll(INT32_MIN);
    EXPECT_EQ(Global::GetPointsAll(), game::kPointsMax);
    // The excess is dropped, not remembered: taking 20 away gives exactly the limit less 20.
    Global::ReducePointsAll(20);
    EXPECT_EQ(Global::GetPointsAll(), game::kPointsMax - 20);
}

}  // namespace
