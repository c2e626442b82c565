/*
 * Passes host requests and sound commands on to the page's JavaScript, keeping only the sound
 * catalogue, which turns names into files, and the music name last asked for.
 */
#include "engine/platform/web/WebHost.h"

#include "engine/platform/web/WebPage.h"

namespace eng {

void WebHost::Call(const std::string& method) { tt_js_host_call(method.c_str()); }

void WebHost::Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
    tt_js_host_call3(method.c_str(), a.c_str(), b.c_str(), c.c_str());
}

void WebSpeakers::Play(const std::string& name) {
    auto it = catalogue_.files.find(name);
    if (it != catalogue_.files.end()) tt_js_play(it->second.c_str());
}

WebSpeakers::WebSpeakers(const SoundCatalogue& catalogue) : catalogue_(catalogue) {
    for (auto& [name, file] : catalogue_.files) tt_js_sound_load(file.c_str());
}

void WebSpeakers::Streamed(const std::string& assetsDir) {
    SoundCatalogue now = SoundCatalogue::Load(assetsDir);
    // Must run before the catalogue is replaced: names the old one held were already sent for
    // loading.
    for (auto& [name, file] : now.files)
        if (!catalogue_.files.count(name)) tt_js_sound_load(file.c_str());
    catalogue_ = std::move(now);
    // PlayMusic ignores a name equal to playing_, so the name is copied and playing_ cleared to
    // force a fresh lookup; an empty name still returns at once.
    const std::string wanted = playing_;
    playing_.clear();
    PlayMusic(wanted);
}

void WebSpeakers::SetVolumes(const Volumes& v) { tt_js_volumes(v.effects, v.voice, v.music); }

void WebSpeakers::Vibrate(int ms) { tt_js_vibrate(ms); }

void WebSpeakers::PlayMusic(const std::string& name) {
    if (name == playing_) return;
    // Recorded even when the catalogue lacks the name, so Streamed can retry it.
    playing_ = name;
    auto it = catalogue_.files.find(name);
    tt_js_music(it == catalogue_.files.end() ? "" : it->second.c_str());
}

}  // namespace eng
