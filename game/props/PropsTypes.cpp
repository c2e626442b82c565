/*
 * Registers the hover part of shop slots and the prop bar by name.
 */
#include "game/props/PropsTypes.h"

#include "engine/assets/Fields.h"
#include "game/props/DiscTip.h"
#include "game/props/Props.h"

namespace game {

void RegisterPropsTypes() {
    eng::Registry::Register<DiscTip>("DiscTip");
    eng::Registry::Register<Props>("Props");
}

}  // namespace game
