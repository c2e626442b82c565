#include "game/Game.h"

namespace game {

void RegisterPropsTypes() {}

void ResetPropsStatics() {}

}  // namespace game
