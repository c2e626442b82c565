/*
 * Named keys map through a switch and letters by their offset from SDLK_a, which relies on Key
 * listing its letters in the same unbroken order.
 */
#include "engine/platform/sdl/SdlKeys.h"

namespace eng {

Key MapSdlKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Key::Return;
        default: break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return Key(int(Key::A) + (key - SDLK_a));
    return Key::Other;
}

}  // namespace eng
