#pragma once

namespace game {

// Register this folder's component types and the statics a dump reads
// (game/Game.cpp calls it with the others).
void RegisterPropsTypes();

}  // namespace game
