/*
 * Once the audio device opens, loads every catalogue sound up front, then starts sounds by name.
 * Names beginning with "music_" go into one map as tracks and the rest into another as chunks, so
 * Play finds only effects and PlayMusic only tracks. While open_ is false, both calls and the
 * destructor return at once.
 */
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
}  // namespace

SdlSpeakers::SdlSpeakers(const SoundCatalogue& catalogue, bool mute) {
    if (mute) {
        Log::Write("audio: muted (--mute): playing nothing");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Write(std::string("audio: no audio device (") + SDL_GetError() + "): playing nothing");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    for (auto& [name, file] : catalogue.files) {
        if (IsMusic(name)) {
            Mix_Music* m = Mix_LoadMUS(file.c_str());
            if (!m) throw FrontendError(file + ": sound \"" + name + "\" cannot be decoded: " + Mix_GetError());
            music_[name] = m;
        } else {
            Mix_Chunk* c = Mix_LoadWAV(file.c_str());
            if (!c) throw FrontendError(file + ": sound \"" + name + "\" cannot be decoded: " + Mix_GetError());
            chunks_[name] = c;
        }
    }
    // Integer division: 128 / 3 gives 42, about a third of full volume.
    Mix_VolumeMusic(MIX_MAX_VOLUME / 3);
}

SdlSpeakers::~SdlSpeakers() {
    if (!open_) return;
    // Playback stops before anything is freed, since the mixer may still be reading a playing
    // sound, and the sounds are freed before the mixer closes.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [n, m] : music_) Mix_FreeMusic(m);
    for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeakers::Play(const std::string& name) {
    if (!open_) return;
    auto it = chunks_.find(name);
    if (it == chunks_.end()) return;
    // A full mixer drops the sound rather than cutting one that plays.
    Mix_PlayChannel(-1, it->second, 0);
}

void SdlSpeakers::PlayMusic(const std::string& name) {
    if (!open_ || name == playing_) return;
    // Recorded before the lookup, so an unknown name fades out the current track once and
    // repeating that name does nothing.
    playing_ = name;
    auto it = music_.find(name);
    if (it == music_.end()) {
        Mix_FadeOutMusic(300);
        return;
    }
    Mix_FadeInMusic(it->second, -1, 400);
}

}  // namespace eng
