// The game in a browser page: the scenes on the page's canvas, the page's
// host object, the store in localStorage. The page (frontend.js) calls these
// exports; the assets are in the module's file system under /assets.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/tomato-web/WebGame.h"
#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/web/WebFrontend.h"
#include "engine/platform/web/WebHost.h"
#include "engine/platform/web/WebStore.h"
#include "game/Game.h"

namespace {
std::unique_ptr<eng::App> g_app;
std::unique_ptr<eng::WebFrontend> g_frontend;
}  // namespace

namespace tomato_web {
eng::App* RunningApp() { return g_app.get(); }
eng::WebFrontend* Frontend() { return g_frontend.get(); }
}  // namespace tomato_web

extern "C" {

// Build the run; 0 (with the reason on the console) when the assets cannot be read.
EMSCRIPTEN_KEEPALIVE int tt_start() {
    try {
        eng::Log::SetEcho(true);
        const std::string assets = "/assets";
        eng::SpriteCatalogue sprites = eng::SpriteCatalogue::Load(assets);
        eng::AppConfig config = game::MakeConfig(assets);
        config.store = std::make_shared<eng::WebStore>("tomato-table/store");
        // The sound switches under their own key, which no ending wipes.
        config.settings = std::make_shared<eng::WebStore>("tomato-table/settings");
        config.speakers = std::make_shared<eng::WebSpeakers>(*config.sounds);
        config.host = std::make_shared<eng::WebHost>();
        g_app = std::make_unique<eng::App>(std::move(config));
        g_app->Begin(0);
        g_frontend = std::make_unique<eng::WebFrontend>(*g_app, std::move(sprites));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tomato-table: %s\n", e.what());
        g_frontend.reset();
        g_app.reset();
        return 0;
    }
}

// One animation frame; 0 once the run has ended.
EMSCRIPTEN_KEEPALIVE int tt_frame(double now, int width, int height) {
    if (!g_frontend) return 0;
    try {
        if (g_frontend->Frame(now, width, height)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tomato-table: stopped: %s\n", e.what());
    }
    // The end of the run writes what is still unsaved.
    g_frontend.reset();
    g_app.reset();
    return 0;
}

// 0 move, 1 down, 2 up, at a backing pixel of the canvas.
EMSCRIPTEN_KEEPALIVE void tt_pointer(int type, float x, float y) {
    if (g_frontend && type >= 0 && type <= 2) g_frontend->Pointer(eng::WebFrontend::PointerType(type), x, y);
}

EMSCRIPTEN_KEEPALIVE void tt_key(int key) {
    if (g_frontend && key >= 0 && key <= int(eng::Key::Other)) g_frontend->KeyDown(eng::Key(key));
}

EMSCRIPTEN_KEEPALIVE void tt_resume() {
    if (g_frontend) g_frontend->Resume();
}

// A host's callback, for the start of the next frame.
EMSCRIPTEN_KEEPALIVE void tt_host_send(const char* object, const char* method, const char* value) {
    eng::HostMessages::Send(object ? object : "", method ? method : "", value ? value : "");
}

// The player left through the host's prompt.
EMSCRIPTEN_KEEPALIVE void tt_quit() {
    if (g_app) g_app->Quit();
}
}
