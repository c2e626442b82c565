/*
 * Enters AngerMax and BossManager in the engine's registry, each under its own class name.
 */
#include "game/anger/AngerTypes.h"

#include "engine/assets/Fields.h"
#include "game/anger/AngerMax.h"
#include "game/anger/BossManager.h"

namespace game {

void RegisterAngerTypes() {
    eng::Registry::Register<AngerMax>("AngerMax");
    eng::Registry::Register<BossManager>("BossManager");
}

}  // namespace game
