#pragma once
#include <map>
#include <string>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// The desktop's speakers: SDL2_mixer plays the catalogue's sounds. Without an
// audio device (or with `mute`) it plays nothing and says so once in the log;
// it never stops the game from starting. A sound is decoded when it is first
// played (a short one is a few milliseconds; the music streams), so start-up
// decodes nothing and only the sounds a run plays are held, each at most
// kMaxSoundSeconds long (a longer one is cut there, logged once). A sound the
// catalogue found damaged is logged once at start, one the decoder cannot
// read once at its first play; either stays silent while the rest play.
class SdlSpeakers : public Speakers {
public:
    // The longest a short sound plays: decoding stops there.
    static constexpr double kMaxSoundSeconds = 60;

    SdlSpeakers(const SoundCatalogue& catalogue, bool mute);
    ~SdlSpeakers() override;
    SdlSpeakers(const SdlSpeakers&) = delete;
    SdlSpeakers& operator=(const SdlSpeakers&) = delete;

    void Play(const std::string& name) override;
    void PlayMusic(const std::string& name) override;
    // True when sounds reach a device.
    bool Open() const { return open_; }

    // Sounds and music decoded so far.
    size_t Decoded() const { return chunks_.size() + music_.size(); }
    // Bytes of samples held for the short sound `name` (0: not decoded, or silent).
    size_t HeldBytes(const std::string& name) const;

private:
    // The decoded sound or music `name`, decoding it on first use; nullptr when
    // the catalogue lacks it or the mixer cannot decode it (logged once).
    Mix_Chunk* Chunk(const std::string& name);
    Mix_Music* Music(const std::string& name);
    // Decode the short sound `name` from `file` into the mixer's format.
    Mix_Chunk* Decode(const std::string& name, const std::string& file);

    bool open_ = false;
    std::map<std::string, std::string> files_;  // name -> file, from the catalogue
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: cannot be decoded
    std::map<std::string, Mix_Music*> music_;
    std::string playing_;
};

}  // namespace eng
