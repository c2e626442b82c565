#pragma once

namespace game {

// Register this folder's component types (game/Game.cpp calls it with the others).
void RegisterEffectsTypes();

}  // namespace game
