/*
 * Puts the caption component into the engine's registry by name.
 */
#include "game/effects/EffectsTypes.h"

#include "engine/assets/Fields.h"
#include "game/effects/Caption.h"

namespace game {

void RegisterEffectsTypes() { eng::Registry::Register<Caption>("Caption"); }

}  // namespace game
