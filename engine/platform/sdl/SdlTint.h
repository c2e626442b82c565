#pragma once
#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/base/Math.h"

namespace eng {

// A colour channel (0..1) as SDL's byte.
inline Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Colour and alpha modulate `texture` wherever it is drawn next.
inline void Tint(SDL_Texture* texture, const Color& c) {
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

}  // namespace eng
