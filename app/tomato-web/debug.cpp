// Test builds only (tomato-table-debug): lets the browser tests ask where an
// object is, so that they can touch it through the page like a player, and
// read the scenario language's ${...} values. The answers are JSON.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/tomato-web/WebGame.h"
#include "engine/app/App.h"
#include "engine/platform/common/DesktopHost.h"
#include "engine/platform/web/WebFrontend.h"
#include "engine/sim/Scenario.h"
#include "engine/ui/Widgets.h"

namespace {
std::string g_answer;

const char* Answer(const nlohmann::json& j) {
    g_answer = j.dump();
    return g_answer.c_str();
}
}  // namespace

extern "C" {

// The object a scenario PATH names (${...} replaced first): where it is on
// the canvas and in the canvas's backing pixels, whether it shows, its text.
EMSCRIPTEN_KEEPALIVE const char* tt_debug_find(const char* path) {
    eng::App* app = tomato_web::RunningApp();
    eng::WebFrontend* fe = tomato_web::Frontend();
    if (!app || !fe) return Answer({{"error", "no run"}});
    std::string resolved, error;
    if (!eng::sim::Scenario::Substitute(app, path, resolved, error)) return Answer({{"error", error}});
    eng::Object* o = eng::sim::Scenario::Resolve(*app, resolved);
    if (!o) return Answer({{"error", "nothing at " + resolved}});
    const eng::Vec2 c = o->rect.WorldPosition();
    const eng::Vec2 w = fe->Box().ToWindow(c);
    nlohmann::json j = {{"path", resolved}, {"shown", o->IsShown()}, {"canvas", {c.x, c.y}},
                        {"backing", {w.x, w.y}}};
    const eng::Vec2 size = o->rect.Size();
    j["size"] = {size.x, size.y};
    if (auto* t = o->Get<eng::Text>()) j["text"] = t->text, j["color"] = {t->color.r, t->color.g, t->color.b};
    if (auto* img = o->Get<eng::Image>()) j["sprite"] = img->sprite;
    return Answer(j);
}

// `line` with its ${...} replaced, or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* tt_debug_value(const char* line) {
    std::string out, error;
    if (!eng::sim::Scenario::Substitute(tomato_web::RunningApp(), line, out, error)) return Answer({{"error", error}});
    return Answer({{"value", out}});
}

// Frames stepped and drawn so far, the fit of the canvas, whether the game
// is held, and the texts of the page's own cards showing.
EMSCRIPTEN_KEEPALIVE const char* tt_debug_frames() {
    eng::WebFrontend* fe = tomato_web::Frontend();
    if (!fe) return Answer({{"error", "no run"}});
    const eng::Letterbox b = fe->Box();
    nlohmann::json cards = nlohmann::json::array();
    for (const eng::DrawItem& d : fe->CardsShown())
        if (d.kind == eng::DrawItem::Kind::Text) cards.push_back(d.text);
    return Answer({{"stepped", fe->FramesStepped()}, {"drawn", fe->FramesDrawn()},
                   {"box", {{"scale", b.scale}, {"offsetX", b.offsetX}, {"offsetY", b.offsetY}}},
                   {"held", fe->Held()}, {"thanked", fe->Thanked()}, {"cards", cards}});
}

// Draw what was drawn last again, whole, at once: the kept canvas's pixels
// against a whole draw of the same list.
EMSCRIPTEN_KEEPALIVE void tt_debug_draw_whole() {
    if (eng::WebFrontend* fe = tomato_web::Frontend()) fe->DrawWholeAgain();
}

// The texts the stand-in host draws over the game now (its ad's countdown, its prompt).
EMSCRIPTEN_KEEPALIVE const char* tt_debug_overlay() {
    nlohmann::json texts = nlohmann::json::array();
    if (eng::DesktopHost* host = tomato_web::StandIn())
        for (const eng::DrawItem& d : host->Overlay())
            if (d.kind == eng::DrawItem::Kind::Text) texts.push_back(d.text);
    return Answer(texts);
}

// Dress the first text at or below PATH as `fields` says (JSON: text,
// fontSize, alignment as the nine anchors' number, padding [l, t, r, b],
// shrinkToFit, minFontSize), so a test can watch the page lay it out.
EMSCRIPTEN_KEEPALIVE const char* tt_debug_set_text(const char* path, const char* fields) {
    eng::App* app = tomato_web::RunningApp();
    if (!app) return Answer({{"error", "no run"}});
    eng::Object* o = eng::sim::Scenario::Resolve(*app, path);
    eng::Text* t = o ? o->FindBelow<eng::Text>(true) : nullptr;
    if (!t) return Answer({{"error", std::string("no text at ") + path}});
    const nlohmann::json j = nlohmann::json::parse(fields, nullptr, false);
    if (!j.is_object()) return Answer({{"error", "fields are not a JSON object"}});
    try {
        if (j.contains("text")) t->text = j["text"].get<std::string>();
        if (j.contains("fontSize")) t->fontSize = j["fontSize"].get<int>();
        if (j.contains("alignment")) t->alignment = eng::TextAlign(std::clamp(j["alignment"].get<int>(), 0, 8));
        if (j.contains("padding")) {
            const auto& p = j["padding"];
            t->padding = {p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>(), p.at(3).get<float>()};
        }
        if (j.contains("shrinkToFit")) t->shrinkToFit = j["shrinkToFit"].get<bool>();
        if (j.contains("minFontSize")) t->minFontSize = j["minFontSize"].get<int>();
    } catch (const nlohmann::json::exception& e) {
        return Answer({{"error", e.what()}});
    }
    // Changed outside a frame: a resting page would not look again until input.
    if (eng::WebFrontend* fe = tomato_web::Frontend()) fe->Wake();
    return Answer({{"ok", true}});
}
}
