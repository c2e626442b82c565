#pragma once
#include <map>
#include <string>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// The desktop's speakers: SDL2_mixer plays the catalogue's sounds. Without an
// audio device (or with `mute`) it plays nothing and says so once in the log;
// it never stops the game from starting. A file the mixer cannot decode is a
// FrontendError naming it.
class SdlSpeakers : public Speakers {
public:
    SdlSpeakers(const SoundCatalogue& catalogue, bool mute);
    ~SdlSpeakers() override;
    SdlSpeakers(const SdlSpeakers&) = delete;
    SdlSpeakers& operator=(const SdlSpeakers&) = delete;

    void Play(const std::string& name) override;
    void PlayMusic(const std::string& name) override;
    // True when sounds reach a device.
    bool Open() const { return open_; }

private:
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::string playing_;
};

}  // namespace eng
