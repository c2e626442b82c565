/*
 * Keeps one best score per level number in the settings, clamped both when read and when written.
 */
#include "game/state/BestScore.h"

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/StoredValues.h"

namespace game {

namespace {
std::string KeyOf(int32_t shown) { return "best" + std::to_string(shown); }
}  // namespace

int32_t BestScore::Of(int32_t shown) {
    return std::clamp(eng::App::Current().Settings().GetInt(KeyOf(shown)), int32_t{0}, kPointsMax);
}

bool BestScore::Offer(int32_t shown, int32_t points) {
    eng::KeyValueStore& settings = eng::App::Current().Settings();
    const bool had = settings.HasKey(KeyOf(shown));
    // The key's presence counts too: a first result of 0 is stored although Of already reads 0,
    // while equalling an existing best writes nothing.
    if (had && points <= Of(shown)) return false;
    settings.SetInt(KeyOf(shown), std::clamp(points, int32_t{0}, kPointsMax));
    return had;
}

}  // namespace game
