#include "game/Game.h"

namespace game {

void RegisterDialogueTypes() {}

void ResetDialogueStatics() {}

}  // namespace game
