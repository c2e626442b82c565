#include "engine/platform/sdl/SdlSpeakers.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"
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
    Mix_Chunk* c = Mix_LoadWAV(file->second.c_str());
    if (!c) Log::Write(file->second + ": sound \"" + name + "\" cannot be decoded: " + Mix_GetError());
    return chunks_[name] = c;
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
