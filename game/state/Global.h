#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/RunPart.h"
#include "engine/core/Component.h"

namespace game {

// The prop counts by prop index: 0 scissors, 1 flashlight, 2 radio, 3 candy,
// 4 knife, 5 card. Shared: the prop bar holds the same array.
using PropsArray = std::shared_ptr<std::array<int32_t, 6>>;

// Global's statics as a fresh launch has them: a part of the run state
// (eng::RunPart), so every run starts from a fresh set.
struct GlobalStatics {
    // A new array each run: a prop bar left over from an earlier run keeps its own.
    PropsArray propsCount = std::make_shared<std::array<int32_t, 6>>();
    int32_t anger = 0;
    int32_t pointsAll = 0;
};

// The player's lasting progress, loaded from the store once per run when the
// "Global" object is created.
class Global : public eng::Component {
public:
    static inline eng::RunField<GlobalStatics, PropsArray, &GlobalStatics::propsCount> propsCount;
    static inline eng::RunField<GlobalStatics, int32_t, &GlobalStatics::anger> anger;

    void Setup() override;

    static void LoadData();
    static int32_t GetPointsAll();
    static void ReducePointsAll(int32_t price);
    static void AddPointsAll(int32_t points);
    // `count` is a shop slot index.
    static void AddPropsCount(int32_t count);
    // Shop slot index to prop index.
    static int32_t SwitchCount(int32_t count);
    static void SavePoints();
    static void SaveAnger();
    static void SaveProps();

private:
    static inline eng::RunField<GlobalStatics, int32_t, &GlobalStatics::pointsAll> pointsAll;
};

// BattleLevel's statics as a fresh launch has them: a part of the run state.
struct BattleLevelStatics {
    bool loaded = false;
    int32_t level = 0;
};

// The level being played: 0 to 5 ordinary, 6 the boss level. Loaded lazily
// from "level" at the first use in a run. What each level is lies with the
// play scene (game/table/LevelSchedule.h).
class BattleLevel {
public:
    // The level (loads it on first use in the run).
    static int32_t& currentLevel();
    // currentLevel += 1, then store "level".
    static void SaveLevel();
    // The level if this run has loaded it already, without loading it (dumps).
    static std::optional<int32_t> LoadedLevel();

private:
    static inline eng::RunField<BattleLevelStatics, bool, &BattleLevelStatics::loaded> loaded;
    static inline eng::RunField<BattleLevelStatics, int32_t, &BattleLevelStatics::level> level;
};

}  // namespace game
