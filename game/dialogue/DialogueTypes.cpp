/*
 * Enters DialogManager and TomatoAnim in the engine's registry, each under its own class name.
 */
#include "game/dialogue/DialogueTypes.h"

#include "engine/assets/Fields.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"

namespace game {

void RegisterDialogueTypes() {
    eng::Registry::Register<DialogManager>("DialogManager");
    eng::Registry::Register<TomatoAnim>("TomatoAnim");
}

}  // namespace game
