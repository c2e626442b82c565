#pragma once
// The game's screens as the player reads them, for the tests that look at
// every text on them: the screen scenarios played headless in one language,
// each `shot` handed over with its app, and a software surface the window's
// renderer draws on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/sim/Scenario.h"
#include "game/Game.h"

namespace eng::screens {

// The languages the game is written in.
inline const std::vector<std::string> kLanguages = {"zh", "en"};

// Every screen the tour stops on: the start screen, the shop, the table with
// a request, the level-passed panel, an ending, the restart screen, then the
// start screen again with every ending found on its shelf.
inline const std::vector<std::string> kScreens = {"start",        "shop",    "table",      "level_passed",
                                                  "ending",       "restart", "start_found"};

// An object's place in the scene, "/Canvas/Panel_Main/Enter".
inline std::string PathOf(const Object* o) {
    std::string path;
    for (; o; o = o->Parent()) path = "/" + o->name + path;
    return path;
}

// Plays every screen in `language`, calling `shot` at each stop.
inline void Tour(const std::string& language, const std::function<void(App& app, const std::string& screen)>& shot) {
    sim::ScenarioOptions so;
    so.assetsDir = game::DefaultAssetsDir();
    so.makeConfig = game::MakeConfig;
    so.shot = shot;
    for (const char* file : {"label_screens.scn", "endings_found.scn"}) {
        sim::Scenario scenario(so);
        std::string answer;
        ASSERT_TRUE(scenario.RunLine("setting lang \"" + language + "\"", answer)) << answer;
        std::ostringstream out;
        const std::string path = std::string(TT_TEST_DIR) + "/scenarios/" + file;
        ASSERT_TRUE(scenario.RunFile(path, out)) << language << ": " << out.str();
    }
}

// A software surface of `w` x `h` and the window's renderer drawing on it.
struct Canvas {
    int w, h;
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Canvas(int width, int height)
        : w(width), h(height), surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    std::vector<Uint32> Copy() const {
        const auto* p = static_cast<const Uint32*>(surface->pixels);
        return {p, p + long(w) * h};
    }
};

}  // namespace eng::screens
