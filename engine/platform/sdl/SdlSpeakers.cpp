#include "engine/platform/sdl/SdlSpeakers.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/DecodedSound.h"

namespace eng {
namespace {
// The mixer runs at the sounds' own format: every file we ship is mono at
// 22050 Hz, so nothing is resampled or widened to stereo on every buffer. A
// sound in another format is converted once, when it is read. A buffer is
// the audio thread's wake-up: 1024 frames is 46 ms, so a tap's sound starts
// within 46 ms of the step that plays it (and the device's own latency), and
// a window resting with its music wakes 21 times a second (512 frames: 23 ms
// but 43 wakes; 2048: 11 wakes, but a tap heard up to 93 ms late).
constexpr int kFrames = 1024;
}  // namespace

SdlSpeakers::SdlSpeakers(const SoundCatalogue& catalogue, Output output) : files_(catalogue.files) {
    // Muted or not: a damaged file is the publisher's to mend.
    for (auto& [name, why] : catalogue.damaged) Log::Write(why + ": it stays silent");
    if (output == Output::Mute) {
        Log::Write("audio: muted (--mute): playing nothing");
        return;
    }
    if (output == Output::Offline) {
        mixing_ = true;
        return;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kFrames;
    want.callback = &SdlSpeakers::Fill;
    want.userdata = this;
    // No change allowed: the device takes our format and SDL converts if it must.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || (device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0)) == 0) {
        Log::Write(std::string("audio: no audio device (") + SDL_GetError() + "): playing nothing");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixing_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

SdlSpeakers::~SdlSpeakers() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeakers::Fill(void* self, Uint8* stream, int len) {
    // While every channel is silent the mixer writes zeros and mixes nothing.
    static_cast<SdlSpeakers*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t)));
}

void SdlSpeakers::Render(int16_t* out, int frames) {
    if (device_ || !mixing_) {
        std::fill(out, out + frames, int16_t(0));
        return;
    }
    mixer_.Mix(out, frames);
}

std::shared_ptr<const Clip> SdlSpeakers::Get(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    auto file = files_.find(name);
    if (file == files_.end()) return nullptr;
    return clips_[name] = Decode(name, file->second);
}

std::shared_ptr<const Clip> SdlSpeakers::Decode(const std::string& name, const std::string& file) {
    const std::string sound = file + ": sound \"" + name + "\"";
    const Bus bus = BusOf(name);
    const double most = bus == Bus::Music ? kMaxMusicSeconds : kMaxSoundSeconds;
    DecodedSound d;
    if (const auto bytes = Assets::Read(file)) d = DecodedSound::FromOgg(*bytes, most);
    else d.error = "missing or unreadable";
    if (d.error.empty() && d.samples.empty()) d.error = "holds no sound";
    if (!d.error.empty()) {
        Log::Write(sound + " cannot be decoded (" + d.error + "): it stays silent");
        return nullptr;
    }
    if (d.cut) Log::Write(sound + " is longer than " + std::to_string(int(most)) + " s: only that much plays");
    std::vector<int16_t> samples = std::move(d.samples);
    if (d.rate != Mixer::kRate || d.channels != 1) {
        // Into the mixer's own format, once, so nothing is converted as it plays.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(d.channels), d.rate, AUDIO_S16SYS, 1, Mixer::kRate) < 0) {
            Log::Write(sound + " cannot be converted (" + SDL_GetError() + "): it stays silent");
            return nullptr;
        }
        const size_t bytes = samples.size() * sizeof(int16_t);
        std::vector<int16_t> buffer((bytes * size_t(std::max(1, cvt.len_mult)) + 1) / sizeof(int16_t));
        std::memcpy(buffer.data(), samples.data(), bytes);
        cvt.len = int(bytes);
        cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Write(sound + " cannot be converted (" + SDL_GetError() + "): it stays silent");
            return nullptr;
        }
        buffer.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
        samples = std::move(buffer);
    }
    return Clip::Levelled(std::move(samples), bus);
}

size_t SdlSpeakers::HeldBytes(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second ? it->second->samples.size() * sizeof(int16_t) : 0;
}

void SdlSpeakers::Play(const std::string& name) {
    if (!mixing_ || BusOf(name) == Bus::Music) return;
    // Decoded outside the lock, so the audio thread never waits on a decode.
    auto clip = Get(name);
    Lock lock(device_);
    mixer_.Play(std::move(clip), BusOf(name));
}

void SdlSpeakers::PlayMusic(const std::string& name) {
    if (!mixing_ || name == playing_) return;
    playing_ = name;
    auto clip = name.empty() || BusOf(name) != Bus::Music ? nullptr : Get(name);
    Lock lock(device_);
    mixer_.SetMusic(std::move(clip));
}

void SdlSpeakers::SetVolumes(const Volumes& v) {
    Lock lock(device_);
    mixer_.SetVolumes(v);
}

}  // namespace eng
