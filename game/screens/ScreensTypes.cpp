#include "game/Game.h"

namespace game {

void RegisterScreensTypes() {}

void ResetScreensStatics() {}

}  // namespace game
