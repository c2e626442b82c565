#pragma once
#include <string>

#include "engine/app/App.h"

namespace game {

// The scenes by build index (assets/scenes/build.json).
constexpr int kStartScene = 0, kPlayScene = 1, kRestartScene = 2;

// Register every component type of the game with the engine's registry.
void RegisterGameTypes();
// An app run of the game: its scenes by build index (assets/scenes/build.json),
// its component types and the resets of its long-lived statics.
eng::AppConfig MakeConfig(const std::string& assetsDir);
// The assets folder: TT_ASSETS, else the installed one beside the binary,
// else this checkout's; a scene error saying where it looked when none holds
// the game's assets.
std::string DefaultAssetsDir();

// Every long-lived static of the game back to a fresh launch's value.
void ResetGameStatics();

}  // namespace game
