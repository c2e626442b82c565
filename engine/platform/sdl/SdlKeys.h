#pragma once
#include <SDL.h>

#include "engine/base/Input.h"

namespace eng {

// The game's key for an SDL key: Escape (and the Android back key), Space,
// Return (either Enter), the letters; every other key is Key::Other so
// "any key" still reaches the game.
Key MapSdlKey(SDL_Keycode key);

}  // namespace eng
