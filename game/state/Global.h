#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"

namespace game {

// The prop counts by prop index: 0 scissors, 1 flashlight, 2 radio, 3 candy,
// 4 knife, 5 card. Shared: the prop bar holds the same array.
using PropsArray = std::shared_ptr<std::array<int32_t, 6>>;

// Global's statics as a fresh launch has them. A new run starts from a fresh
// set (Global::ResetStatics), so none can be left over.
struct GlobalStatics {
    // A new array each run: a prop bar left over from an earlier run keeps its own.
    PropsArray propsCount = std::make_shared<std::array<int32_t, 6>>();
    int32_t anger = 0;
    int32_t pointsAll = 0;
};

// The player's lasting progress, loaded from the store once per run when the
// "Global" object is created.
class Global : public eng::Component {
    static inline GlobalStatics run_;

public:
    static inline PropsArray& propsCount = run_.propsCount;
    static inline int32_t& anger = run_.anger;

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

    // Back to a fresh launch (new app run).
    static void ResetStatics() { run_ = {}; }

private:
    static inline int32_t& pointsAll = run_.pointsAll;
};

// BattleLevel's statics as a fresh launch has them. A new run starts from a fresh
// set (BattleLevel::ResetStatics), so none can be left over.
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

    static void ResetStatics() { run_ = {}; }

private:
    static inline BattleLevelStatics run_;
    static inline bool& loaded = run_.loaded;
    static inline int32_t& level = run_.level;
};

}  // namespace game
