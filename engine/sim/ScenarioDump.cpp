// The dump of a run's whole state (`dump`, a recorded session's end) and the
// checksum of it a replay must reproduce (`expect state`).
#include "engine/sim/Scenario.h"
#include "engine/assets/TextCatalogue.h"

#include <cstdio>

#include "engine/app/RunState.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/sim/AnswerText.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Widgets.h"

namespace eng::sim {

using Json = nlohmann::json;

// An image is preferred to a text on the same object; null means it has neither. The dump and the
// alpha check share this choice.
Drawable* Scenario::DrawableOf(Object& o) {
    if (auto* img = o.Get<Image>()) return img;
    return o.Get<Text>();
}

Json Scenario::Dump() const {
    // store_ matters before start; with an app, DumpOf reads the app's own store instead.
    return DumpOf(app_.get(), store_.get(), host_.get(), requestsSeen_, *speakers_);
}

Json Scenario::DumpOf(const App* app, const KeyValueStore* storeToBe, const RecordingHost* host, size_t requestsChecked,
                      const RecordingSpeakers& speakers) {
    Json d;
    d["started"] = app != nullptr;
    d["scene"] = app ? app->SceneNumber() : -1;
    d["language"] = app ? Json(TextCatalogue::Language()) : Json(nullptr);
    const ClockState clock = app ? app->State().clock.part : ClockState{};
    d["time"] = clock.timeExact;
    d["realTime"] = clock.realTime;
    d["frame"] = clock.frame;
    d["clockScale"] = clock.scale;
    d["quit"] = app && app->QuitRequested();
    Object* selected = app ? PointerRouter::Selected() : nullptr;
    d["selected"] = selected ? Json(selected->Path()) : Json(nullptr);
    Json objects = Json::array();
    if (app) {
        for (Object* o : app->AllObjects(true)) {
            // Objects and components already marked for destruction are left out, although they
            // are still in the lists.
            if (o->DestroyPending()) continue;
            Json j;
            j["path"] = o->Path();
            j["shown"] = o->IsShown();
            j["shownItself"] = o->IsShownItself();
            const Vec2 p = o->rect.WorldPosition();
            j["position"] = Json::array({p.x, p.y});
            Json comps = Json::array();
            bool hits = false;
            for (auto& c : o->Components()) {
                if (c->DestroyPending()) continue;
                const TypeInfo* info = Registry::Of(*c);
                Json cj;
                cj["type"] = info ? info->name : "(unregistered)";
                cj["enabled"] = c->enabled();
                cj["fields"] = Registry::DumpFields(*c);
                comps.push_back(std::move(cj));
                // One enabled drawable that takes hits is enough, even if it is not the one whose
                // alpha is written below.
                if (auto* g = As<Drawable>(c.get()); g && g->enabled() && g->takesHits) hits = true;
            }
            j["components"] = std::move(comps);
            if (auto* img = o->Get<Image>()) j["sprite"] = img->sprite;
            if (Drawable* g = DrawableOf(*o)) {
                j["alpha"] = g->color.a;
                j["hits"] = hits;
            }
            if (auto* t = o->Get<Text>()) j["text"] = t->text;
            if (o->Get<Pressable>()) {
                // Indexed by the value LookOf returns, so the order must follow that enum, and a
                // new look needs its name here.
                static const char* const kLooks[] = {"normal", "hover", "pressed", "disabled"};
                j["look"] = kLooks[int(PointerRouter::LookOf(*o))];
            }
            objects.push_back(std::move(j));
        }
    }
    d["objects"] = std::move(objects);
    d["statics"] = Statics::All();
    Json store = Json::object();
    // Before start this is the store the run will begin on, so values set by `store` lines already
    // show.
    const KeyValueStore* kv = app ? &app->Store() : storeToBe;
    if (kv)
        for (auto& [k, v] : kv->All()) store[k] = v;
    d["store"] = std::move(store);
    d["requests"] = host ? Json(host->requests) : Json(nullptr);
    // Counts what the scenario has checked, not what the game did, which is why the checksum drops
    // it.
    d["requestsExpected"] = requestsChecked;
    Json sounds = Json::array();
    for (auto& p : speakers.played) sounds.push_back({{"name", p.name}, {"time", p.time}});
    d["sounds"] = std::move(sounds);
    d["music"] = speakers.music;
    d["log"] = Log::Lines();
    return d;
}

std::string Scenario::StateChecksum(const Json& dump) {
    // Works on a copy, so the caller's dump keeps both keys. Without them, extra `request` checks
    // in a replay do not change the checksum, while the requests themselves still do.
    Json game = dump;
    game.erase("log");
    game.erase("requestsExpected");
    // FNV-1a, 64 bits, over the dump's own text (its keys are sorted).
    uint64_t h = 14695981039346656037ull;
    // The byte is mixed in before the multiplication, and the unsigned type keeps bytes from 0x80
    // up from being sign-extended. The product wraps at 64 bits by design of the hash.
    for (unsigned char c : Dumped(game)) h = (h ^ c) * 1099511628211ull;
    // Sixteen digits and the closing zero byte.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace eng::sim
