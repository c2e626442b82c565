/*
 * Keeps a one-shot flag in the run state, copied before Take clears it.
 */
#include "game/state/NextLevel.h"

namespace game {

void NextLevel::Ask() { asked = true; }

bool NextLevel::Take() {
    const bool was = asked;
    asked = false;
    return was;
}

}  // namespace game
