#pragma once
// What the SDL renderer's tests draw into: a 540 x 960 surface (the window's
// size at half the canvas) with SDL's software renderer on it, so its pixels
// can be read back with no window and no display.
#include <SDL.h>

#include <string>

#include "engine/render/DrawList.h"

namespace sdltest {

// The shipped art, for catalogues of real pictures.
inline const std::string kArt = std::string(TT_TEST_DIR) + "/../assets/";

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;

    SoftwareTarget() = default;
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // The pixel at (x, y), 0xAARRGGBB.
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
    // The first pixel (y * 540 + x) that differs from `other`'s, or -1.
    long FirstDifference(const SoftwareTarget& other) const {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (At(x, y) != other.At(x, y)) return long(y) * surface->w + x;
        return -1;
    }
};

// A picture of `sprite` drawn at `center`, `size` canvas pixels.
inline eng::DrawItem Picture(const std::string& sprite, eng::Vec2 center, eng::Vec2 size) {
    eng::DrawItem d;
    d.sprite = sprite;
    d.center = center;
    d.size = size;
    return d;
}

}  // namespace sdltest
