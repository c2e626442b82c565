#pragma once
#include <memory>
#include <string>

#include "engine/app/App.h"

namespace game {

// The scenes by scene number (assets/scenes/list.json).
constexpr int kStartScene = 0, kPlayScene = 1, kRestartScene = 2;

// Register every component type of the game with the engine's registry.
void RegisterGameTypes();
// An app run of the game: its scenes by scene number (assets/scenes/list.json),
// its component types and its parts of the run state.
eng::AppConfig MakeConfig(const std::string& assetsDir);
// The assets folder: TT_ASSETS, else the installed one beside the binary,
// else this checkout's; a scene error saying where it looked when none holds
// the game's assets.
std::string DefaultAssetsDir();

// The game's parts of a new run's state: the statics of its classes, as a
// fresh launch has them (AppConfig::makeRunParts; MakeConfig sets it).
std::shared_ptr<void> MakeRunParts();

}  // namespace game
