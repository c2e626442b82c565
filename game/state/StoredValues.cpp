#include "game/state/StoredValues.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace game {

StoredRange RangeOf(const std::string& key) {
    if (key == "points") return {0, kPointsMax};
    if (key == "anger") return {0, kAngerMax};
    if (key == "level") return {0, 6};
    // 0 is "no ending"; the restart screen has a panel for each of 1 to 6.
    if (key == "ending") return {0, 6};
    // The card is never sold; the other props stop at 9 in the shop, and an
    // ad asked for before the count reached 9 may still bring it to 10.
    if (key == "props5") return {0, 1};
    if (key.rfind("props", 0) == 0) return {0, 10};
    return {INT32_MIN, INT32_MAX};
}

int32_t ReadStored(const std::string& key) {
    const int32_t raw = eng::App::Current().Store().GetInt(key);
    const StoredRange r = RangeOf(key);
    int32_t sound = std::clamp(raw, r.lo, r.hi);
    // An ending number names a panel rather than counting anything: one that
    // names none is no ending, and the player's progress plays on.
    if (key == "ending" && sound != raw) sound = 0;
    if (sound != raw) {
        eng::Log::Write("store: " + key + "=" + std::to_string(raw) + " is outside " + std::to_string(r.lo) + ".." +
                        std::to_string(r.hi) + "; read as " + std::to_string(sound));
    }
    return sound;
}

int32_t SaturatingAdd(int32_t a, int32_t b, int32_t lo, int32_t hi) {
    return int32_t(std::clamp<int64_t>(int64_t(a) + int64_t(b), lo, hi));
}

}  // namespace game
