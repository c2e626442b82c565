/*
 * Registers the Global component and four named JSON readings of the static state. The readings
 * are lambdas, so they give the values at the moment of the call, not at registration.
 */
#include "game/state/StateTypes.h"

#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "game/state/Global.h"
#include "game/state/TxtReader.h"

namespace game {

void RegisterStateTypes() {
    eng::Registry::Register<Global>("Global");
    eng::Statics::Add("Global.pointsAll", [] { return nlohmann::json(Global::GetPointsAll()); });
    eng::Statics::Add("Global.anger", [] { return nlohmann::json(int32_t(Global::anger)); });
    // Dereferenced to write out the six counts rather than the shared pointer.
    eng::Statics::Add("Global.propsCount", [] { return nlohmann::json(*Global::propsCount); });
    // Reading it for a dump must not load the level early.
    eng::Statics::Add("BattleLevel.currentLevel", [] {
        auto level = BattleLevel::LoadedLevel();
        // Null means not loaded yet, which differs from level 0.
        return level ? nlohmann::json(*level) : nlohmann::json(nullptr);
    });
}

}  // namespace game
