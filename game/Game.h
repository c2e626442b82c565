#pragma once
#include <string>

#include "engine/core/App.h"

namespace game {

// Register every component type of the game with the engine's registry.
void RegisterGameTypes();
// An app run of the game: its scenes by build index (assets/scenes/build.json),
// its component types and the resets of its long-lived statics.
eng::AppConfig MakeConfig(const std::string& assetsDir);
// The assets folder of this checkout (overridable with TT_ASSETS).
std::string DefaultAssetsDir();

// Each subsystem registers its own types and resets its own statics.
void RegisterStateTypes();
void RegisterTableTypes();
void RegisterDialogueTypes();
void RegisterAngerTypes();
void RegisterPropsTypes();
void RegisterScreensTypes();
void RegisterHostTypes();
void ResetStateStatics();
void ResetTableStatics();
void ResetDialogueStatics();
void ResetAngerStatics();
void ResetPropsStatics();
void ResetScreensStatics();
void ResetHostStatics();

}  // namespace game
