// The game in a browser page: the scenes on the page's canvas, the page's
// host object, the store in localStorage. The page (frontend.js) calls these
// exports; the assets are in the module's file system under /assets.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <exception>
#include <memory>

#include "app/tomato-web/WebGame.h"
#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/common/DesktopHost.h"
#include "engine/platform/common/SystemLanguage.h"
#include "engine/platform/web/WebFrontend.h"
#include "engine/platform/web/WebHost.h"
#include "engine/platform/web/WebStore.h"
#include "game/Game.h"
#include "game/state/TipSettings.h"

namespace {
// The browser's languages, best first, one a line (navigator.languages).
EM_JS(char*, tt_browser_languages, (), {
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
    const text = list.join("\n");
    const bytes = lengthBytesUTF8(text) + 1;
    const p = _malloc(bytes);
    stringToUTF8(text, p, bytes);
    return p;
});

// The device has a touch screen: its main pointer is coarse (a finger), or
// it takes touch points at all.
EM_JS(int, tt_touch_screen, (), {
    const coarse = typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches;
    return (coarse || (navigator.maxTouchPoints || 0) > 0) ? 1 : 0;
});

std::vector<std::string> BrowserLanguages() {
    char* text = tt_browser_languages();
    std::vector<std::string> out;
    std::string line;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') out.push_back(std::move(line)), line.clear();
        else line += *c;
    }
    if (!line.empty()) out.push_back(line);
    free(text);
    return out;
}

std::unique_ptr<eng::App> g_app;
std::unique_ptr<eng::WebFrontend> g_frontend;
// The page's default host hands the requests back to this stand-in; with
// another host it is never asked and never shows.
std::shared_ptr<eng::DesktopHost> g_standIn;
std::shared_ptr<eng::WebSpeakers> g_speakers;
// What the page last said of itself; a new run's front end starts from it.
bool g_hidden = false, g_turned = false;
eng::Insets g_safe;
// The game's cards and buttons, for the page's own cards as for the stand-in's.
const eng::PauseLook kCardLook{"prompt_card", "button_start", "button_return"};
}  // namespace

namespace tomato_web {
eng::App* RunningApp() { return g_app.get(); }
eng::WebFrontend* Frontend() { return g_frontend.get(); }
eng::DesktopHost* StandIn() { return g_standIn.get(); }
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
        // A player's first game teaches itself.
        game::TipSettings::WelcomeNewPlayer(*config.settings);
        config.systemLanguage = eng::LanguageFromBrowser(BrowserLanguages());
        config.touchScreen = tt_touch_screen() != 0;
        g_speakers = std::make_shared<eng::WebSpeakers>(*config.sounds);
        config.speakers = g_speakers;
        config.host = std::make_shared<eng::WebHost>();
        // The stand-in dresses in the game's own cards and buttons. Its
        // service values are these; a host.json beside the page (none is
        // shipped; the page copies one in when the site has it) overrides them.
        const eng::HostLook look{"panel_end", "prompt_card", "button_start", "button_return", "notice_card", "host.edition_web"};
        // A watched ad's reward goes to the shop's ad keeper.
        const eng::HostReward reward{"ADSS", "AddProp_CallBack"};
        eng::HostServices services;
        services.email = "tomato.table.help";
        g_standIn = std::make_shared<eng::DesktopHost>(eng::HostServices::Load("/page/host.json", services), look, reward);
        g_app = std::make_unique<eng::App>(std::move(config));
        g_app->Begin(0);
        g_frontend = std::make_unique<eng::WebFrontend>(*g_app, std::move(sprites), kCardLook);
        g_frontend->SetSafeArea(g_safe);
        g_frontend->SetTurned(g_turned);
        g_frontend->SetHidden(g_hidden);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tomato-table: %s\n", e.what());
        g_frontend.reset();
        g_app.reset();
        g_speakers.reset();
        return 0;
    }
}

// One animation frame; 0 once the game has stopped (it could not go on).
// The canvas's size in CSS pixels and in backing (device) pixels.
EMSCRIPTEN_KEEPALIVE int tt_frame(double now, double cssW, double cssH, double backingW, double backingH) {
    if (!g_frontend) return 0;
    try {
        g_frontend->Frame(now, {float(cssW), float(cssH)}, {float(backingW), float(backingH)}, g_standIn.get());
        if (!g_frontend->PlayAgainAsked()) return 1;
        // The thanks card's button: the run ends (written whole) and a new
        // one begins at the start screen, as a reload of the page would.
        g_frontend.reset();
        g_app.reset();
        if (tt_start()) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tomato-table: stopped: %s\n", e.what());
    }
    // The end of the run writes what is still unsaved.
    g_frontend.reset();
    g_app.reset();
    return 0;
}

// Seconds from `now` until a frame is wanted again (infinity: only at the
// page's next news); the page asks for no animation frame meanwhile.
EMSCRIPTEN_KEEPALIVE double tt_wait(double now) { return g_frontend ? g_frontend->Wait(now) : 0; }

// A pointer event at a CSS pixel of the canvas: `finger` 0 for the mouse
// (the page passes only its left button's presses), else the page's pointer
// id of a touch or a pen; `action` 0 move, 1 down, 2 up.
EMSCRIPTEN_KEEPALIVE void tt_pointer(int finger, int action, double x, double y) {
    if (!g_frontend || action < 0 || action > 2) return;
    const auto a = eng::PointerAction(action);
    if (finger == 0) g_frontend->Mouse(a, {float(x), float(y)});
    else g_frontend->Finger(a, finger, {float(x), float(y)});
}

EMSCRIPTEN_KEEPALIVE void tt_key(int key) {
    if (g_frontend && key >= 0 && key <= int(eng::Key::Other)) g_frontend->KeyDown(eng::Key(key));
}

// The page was hidden (1) or shown again (0): the game holds while hidden.
EMSCRIPTEN_KEEPALIVE void tt_hidden(int hidden) {
    g_hidden = hidden != 0;
    if (g_frontend) g_frontend->SetHidden(g_hidden);
}

// A phone held sideways (1) or upright (0): sideways, the game holds behind the turn card.
EMSCRIPTEN_KEEPALIVE void tt_turned(int turned) {
    g_turned = turned != 0;
    if (g_frontend) g_frontend->SetTurned(g_turned);
}

// Backing pixels at the canvas's edges that the game keeps clear of (a
// phone's notch and round corners, the page's safe-area insets).
EMSCRIPTEN_KEEPALIVE void tt_safe_area(double top, double right, double bottom, double left) {
    g_safe = {float(top), float(right), float(bottom), float(left)};
    if (g_frontend) g_frontend->SetSafeArea(g_safe);
}

// The files streamed after the start (the other scenes' pictures, the sounds)
// are in the module's file system now.
EMSCRIPTEN_KEEPALIVE void tt_streamed() {
    if (g_frontend) g_frontend->Streamed();
    if (g_speakers) g_speakers->Streamed("/assets");
}

// A host's callback, for the start of the next frame.
EMSCRIPTEN_KEEPALIVE void tt_host_send(const char* object, const char* method, const char* value) {
    eng::HostMessages::Send(object ? object : "", method ? method : "", value ? value : "");
}

// The page's default host passes a request on to the stand-in: `argc` 0 or 3.
EMSCRIPTEN_KEEPALIVE void tt_stand_in(const char* method, int argc, const char* a, const char* b, const char* c) {
    if (!g_standIn || !method) return;
    if (argc == 3) g_standIn->Call(method, a ? a : "", b ? b : "", c ? c : "");
    else g_standIn->Call(method);
}
}
