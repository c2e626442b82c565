#include "game/Game.h"

namespace game {

void RegisterStateTypes() {}

void ResetStateStatics() {}

}  // namespace game
