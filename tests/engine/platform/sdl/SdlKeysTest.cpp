/*
 * Runs a table of SDL key codes through MapSdlKey and compares each result with its expected Key;
 * several codes may share one Key, and a failure prints SDL's name for the code.
 */
#include "engine/platform/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(SdlKeys, MapsTheKeysTheGameKnowsAndCallsTheRestOther) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return}, {SDLK_a, Key::A},
        {SDLK_m, Key::M},           {SDLK_z, Key::Z},            {SDLK_1, Key::Other},
        {SDLK_F1, Key::Other},      {SDLK_LSHIFT, Key::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(MapSdlKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace eng
