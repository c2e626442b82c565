/*
 * Registers the components that talk to the host, each under its own class name; ServiceButton,
 * the base of two of them, is not registered itself.
 */
#include "game/host/HostTypes.h"

#include "engine/assets/Fields.h"
#include "game/host/ADSS.h"
#include "game/host/EmailManager.h"
#include "game/host/MoreGameManager.h"
#include "game/host/PolicyManager.h"

namespace game {

void RegisterHostTypes() {
    eng::Registry::Register<ADSS>("ADSS");
    eng::Registry::Register<EmailManager>("EmailManager");
    eng::Registry::Register<MoreGameManager>("MoreGameManager");
    eng::Registry::Register<PolicyManager>("PolicyManager");
}

}  // namespace game
