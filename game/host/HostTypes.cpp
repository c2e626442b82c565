#include "game/Game.h"

namespace game {

void RegisterHostTypes() {}

void ResetHostStatics() {}

}  // namespace game
