#include "engine/platform/sdl/SdlSpeakers.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/base/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/DecodedSound.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace eng {
namespace {
// Music names start so in the catalogue; everything else is a short sound.
bool IsMusic(const std::string& name) { return name.rfind("music_", 0) == 0; }
constexpr int kChannels = 24;
// The mixer runs at the sounds' own format: every file we ship is mono at
// 22050 Hz, so nothing is resampled or widened to stereo on every buffer
// (that was most of what a resting window cost). A sound in another format
// is converted when it is read, music as it plays. 512 frames is the same 23 ms per buffer as
// 1024 at 44.1 kHz, so a tap's sound comes as soon as it did.
constexpr int kRate = 22050, kOutputChannels = 1, kFrames = 512;
}  // namespace

SdlSpeakers::SdlSpeakers(const SoundCatalogue& catalogue, bool mute) : files_(catalogue.files) {
    // Muted or not: a damaged file is the publisher's to mend.
    for (auto& [name, why] : catalogue.damaged) Log::Write(why + ": it stays silent");
    if (mute) {
        Log::Write("audio: muted (--mute): playing nothing");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kFrames) != 0) {
        Log::Write(std::string("audio: no audio device (") + SDL_GetError() + "): playing nothing");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(MIX_MAX_VOLUME / 3);
}

SdlSpeakers::~SdlSpeakers() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [n, m] : music_)
        if (m) Mix_FreeMusic(m);
    for (auto& [n, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSpeakers::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    auto file = files_.find(name);
    if (file == files_.end() || IsMusic(name)) return nullptr;
    return chunks_[name] = Decode(name, file->second);
}

Mix_Chunk* SdlSpeakers::Decode(const std::string& name, const std::string& file) {
    const std::string sound = file + ": sound \"" + name + "\"";
    DecodedSound d;
    if (const auto bytes = Assets::Read(file)) d = DecodedSound::FromOgg(*bytes, kMaxSoundSeconds);
    else d.error = "missing or unreadable";
    if (d.error.empty() && d.samples.empty()) d.error = "holds no sound";
    if (!d.error.empty()) {
        Log::Write(sound + " cannot be decoded (" + d.error + "): it stays silent");
        return nullptr;
    }
    if (d.cut) Log::Write(sound + " is longer than " + std::to_string(int(kMaxSoundSeconds)) + " s: only that much plays");
    // Into the mixer's own format, so nothing is converted as it plays.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(d.channels), d.rate, format, Uint8(channels), rate);
    if (built < 0) {
        Log::Write(sound + " cannot be converted (" + SDL_GetError() + "): it stays silent");
        return nullptr;
    }
    const size_t bytes = d.samples.size() * sizeof(int16_t);
    cvt.len = int(bytes);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * size_t(std::max(1, cvt.len_mult))));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, d.samples.data(), bytes);
    d.samples = {};
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
        Log::Write(sound + " cannot be converted (" + SDL_GetError() + "): it stays silent");
        SDL_free(cvt.buf);
        return nullptr;
    }
    Mix_Chunk* c = Mix_QuickLoad_RAW(cvt.buf, Uint32(built > 0 ? cvt.len_cvt : cvt.len));
    if (!c) {
        Log::Write(sound + " cannot be played: " + Mix_GetError());
        SDL_free(cvt.buf);
        return nullptr;
    }
    // The mixer frees the samples with the chunk.
    c->allocated = 1;
    return c;
}

size_t SdlSpeakers::HeldBytes(const std::string& name) const {
    auto it = chunks_.find(name);
    return it != chunks_.end() && it->second ? size_t(it->second->alen) : 0;
}

Mix_Music* SdlSpeakers::Music(const std::string& name) {
    if (auto it = music_.find(name); it != music_.end()) return it->second;
    auto file = files_.find(name);
    if (file == files_.end() || !IsMusic(name)) return nullptr;
    Mix_Music* m = Mix_LoadMUS(file->second.c_str());
    if (!m) Log::Write(file->second + ": sound \"" + name + "\" cannot be decoded: " + Mix_GetError());
    return music_[name] = m;
}

void SdlSpeakers::Play(const std::string& name) {
    if (!open_) return;
    // A full mixer drops the sound rather than cutting one that plays.
    if (Mix_Chunk* c = Chunk(name)) Mix_PlayChannel(-1, c, 0);
}

void SdlSpeakers::PlayMusic(const std::string& name) {
    if (!open_ || name == playing_) return;
    playing_ = name;
    Mix_Music* m = Music(name);
    if (!m) {
        Mix_FadeOutMusic(300);
        return;
    }
    Mix_FadeInMusic(m, -1, 400);
}

}  // namespace eng
