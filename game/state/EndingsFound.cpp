/*
 * Records reached endings as bits of one stored number, masking unknown bits on each read.
 */
#include "game/state/EndingsFound.h"

#include "engine/store/KeyValueStore.h"

namespace game {

namespace {
constexpr int kAll = (1 << EndingsFound::kEndings) - 1;
int Bits(const eng::KeyValueStore& settings) { return settings.GetInt(EndingsFound::kKey) & kAll; }
// Ending 3 gives 1 << 2 = 4; a number outside the range gives 0 and never reaches the shift.
int BitOf(int ending) { return ending >= 1 && ending <= EndingsFound::kEndings ? 1 << (ending - 1) : 0; }
}  // namespace

bool EndingsFound::Found(const eng::KeyValueStore& settings, int ending) {
    return (Bits(settings) & BitOf(ending)) != 0;
}

bool EndingsFound::Reach(eng::KeyValueStore& settings, int ending) {
    // Found is also false for an invalid ending, so the zero test must stand beside it.
    if (BitOf(ending) == 0 || Found(settings, ending)) return false;
    settings.SetInt(kKey, Bits(settings) | BitOf(ending));
    return true;
}

}  // namespace game
