#include "game/Game.h"

namespace game {

void RegisterAngerTypes() {}

void ResetAngerStatics() {}

}  // namespace game
