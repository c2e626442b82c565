#include "engine/assets/Fields.h"
#include "game/Game.h"
#include "game/props/DiscTip.h"

namespace game {

void RegisterPropsTypes() { eng::Registry::Register<DiscTip>("DiscTip"); }

void ResetPropsStatics() {}

}  // namespace game
