#pragma once
#include <SDL_audio.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace eng {

// The desktop's speakers: our Mixer plays the catalogue's sounds on an SDL
// audio device. Without an audio device (or with `mute`) it plays nothing and
// says so once in the log; it never stops the game from starting. A sound is
// decoded when it is first played (a short one is a few milliseconds, a
// music loop some tens), once, into the mixer's format and levelled, so
// start-up decodes nothing, only the sounds a run plays are held, and a
// resting window only mixes; each short sound is held kMaxSoundSeconds at
// most (a longer one is cut there, logged once). A sound the catalogue found
// damaged is logged once at start, one the decoder cannot read once at its
// first play; either stays silent while the rest play.
class SdlSpeakers : public Speakers {
public:
    // Where the mix goes: a device, nowhere, or into Render's buffer (tests, no device).
    enum class Output { Device, Mute, Offline };
    // The longest a short sound plays, and a music loop: decoding stops there.
    static constexpr double kMaxSoundSeconds = 60, kMaxMusicSeconds = 300;

    SdlSpeakers(const SoundCatalogue& catalogue, bool mute) : SdlSpeakers(catalogue, mute ? Output::Mute : Output::Device) {}
    SdlSpeakers(const SoundCatalogue& catalogue, Output output);
    ~SdlSpeakers() override;
    SdlSpeakers(const SdlSpeakers&) = delete;
    SdlSpeakers& operator=(const SdlSpeakers&) = delete;

    void Play(const std::string& name) override;
    void PlayMusic(const std::string& name) override;
    void SetVolumes(const Volumes& v) override;
    // True when sounds are mixed (to a device, or offline).
    bool Open() const { return mixing_; }
    // Offline: the next `frames` samples of the mix (mono, Mixer::kRate).
    void Render(int16_t* out, int frames);

    // Sounds and music decoded so far.
    size_t Decoded() const { return clips_.size(); }
    // Bytes of samples held for the sound `name` (0: not decoded, or silent).
    size_t HeldBytes(const std::string& name) const;

private:
    // The decoded sound `name`, decoding it on first use; nullptr when the
    // catalogue lacks it or it cannot be decoded (logged once).
    std::shared_ptr<const Clip> Get(const std::string& name);
    // Decode `name` from `file` into the mixer's format, levelled for its bus.
    std::shared_ptr<const Clip> Decode(const std::string& name, const std::string& file);
    // The mixer, safe from the audio thread while held.
    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : device(d) {
            if (device) SDL_LockAudioDevice(device);
        }
        ~Lock() {
            if (device) SDL_UnlockAudioDevice(device);
        }
        SDL_AudioDeviceID device;
    };
    static void Fill(void* self, Uint8* stream, int len);

    bool mixing_ = false;
    SDL_AudioDeviceID device_ = 0;
    Mixer mixer_;
    std::map<std::string, std::string> files_;  // name -> file, from the catalogue
    std::map<std::string, std::shared_ptr<const Clip>> clips_;  // nullptr: cannot be decoded
    std::string playing_;
};

}  // namespace eng
