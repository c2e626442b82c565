/*
 * Keeps points, anger, prop counts and the level in static memory and moves them to and from the
 * key-value store. Reads go through ReadStored, which replaces values outside their range. Changed
 * points stay in memory until SavePoints, whereas AddPropsCount saves at once. The level is read
 * on the first currentLevel call, not in Global's Setup.
 */
#include "game/state/Global.h"

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/StoredValues.h"

namespace game {
namespace {
eng::KeyValueStore& Store() { return eng::App::Current().Store(); }
}  // namespace

void Global::Setup() {
    // This replaces the array instead of refilling it, so whoever took the pointer earlier keeps
    // the old counts. Take it after Setup.
    propsCount = std::make_shared<std::array<int32_t, 6>>();
    LoadData();
}

void Global::LoadData() {
    pointsAll = ReadStored("points");
    anger = ReadStored("anger");
    for (size_t i = 0; i < propsCount->size(); ++i) (*propsCount)[i] = ReadStored("props" + std::to_string(i));
}

int32_t Global::GetPointsAll() { return pointsAll; }

// Saturating: no sum on the points can overflow, whatever was stored.
void Global::ReducePointsAll(int32_t price) {
    // Negating INT32_MIN would overflow, so the price is first raised to at least -kPointsMax. The
    // floor of the sum is -kPointsMax, not 0: 100 points less a price of 130 give -30.
    pointsAll = SaturatingAdd(pointsAll, -std::max(price, -kPointsMax), -kPointsMax, kPointsMax);
}

void Global::AddPointsAll(int32_t points) {
    pointsAll = SaturatingAdd(pointsAll, std::max(points, -kPointsMax), -kPointsMax, kPointsMax);
}

// A negative `count` becomes a huge size_t, so at() throws for it too, before anything is saved.
void Global::AddPropsCount(int32_t count) {
    // at(): a slot outside the shop is a programming error, not a silent write past the array.
    propsCount->at(size_t(SwitchCount(count))) += 1;
    SaveProps();
}

// Shop and prop order differ only in slots 2 to 4: slot 2 is the knife (4), slot 3 the radio (2),
// slot 4 the candy (3).
int32_t Global::SwitchCount(int32_t count) {
    switch (count) {
        case 2: return 4;
        case 3: return 2;
        case 4: return 3;
        default: return count;
    }
}

void Global::SavePoints() { Store().SetInt("points", pointsAll); }

void Global::SaveAnger() { Store().SetInt("anger", anger); }

void Global::SaveProps() {
    for (size_t i = 0; i < propsCount->size(); ++i) Store().SetInt("props" + std::to_string(i), (*propsCount)[i]);
}

int32_t& BattleLevel::currentLevel() {
    if (!loaded) {
        level = ReadStored("level");
        loaded = true;
    }
    return level;
}

std::optional<int32_t> BattleLevel::LoadedLevel() {
    if (!loaded) return std::nullopt;
    return level;
}

void BattleLevel::SaveLevel() {
    // currentLevel() loads the stored level first if need be, so a stored 2 becomes 3 even when
    // this is the first use in the run.
    currentLevel() += 1;
    Store().SetInt("level", currentLevel());
}

}  // namespace game
