#include "game/Game.h"

namespace game {

void RegisterTableTypes() {}

void ResetTableStatics() {}

}  // namespace game
