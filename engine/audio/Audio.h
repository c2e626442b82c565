#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace eng {

class KeyValueStore;

// Sound names to sound files (assets/sounds.json): {"name": "sounds/name.ogg", ...}.
// Every file is vetted when the catalogue is read; a missing or damaged one
// is kept aside with its reason, so the game starts and that sound stays silent.
class SoundCatalogue {
public:
    // Read and vet `<assetsDir>/sounds.json`; without that file the catalogue
    // is empty and every name is taken as it comes. A bad file is a scene error.
    static SoundCatalogue Load(const std::string& assetsDir);
    // Why `file` cannot be played as an Ogg Vorbis stream ("" when it can):
    // missing, not Ogg, a page that fails its checksum, cut before its end.
    static std::string CheckOgg(const std::string& file);

    // True for every name the catalogue lists, damaged or not.
    bool Has(const std::string& name) const { return files.count(name) != 0 || damaged.count(name) != 0; }
    bool Empty() const { return files.empty() && damaged.empty(); }
    std::map<std::string, std::string> files;  // name -> absolute path
    // Names whose file failed the check -> one line naming the file, the sound and why.
    std::map<std::string, std::string> damaged;
};

// What a front end does with the sounds the game asks for.
class Speakers {
public:
    virtual ~Speakers() = default;
    // Play the short sound `name` once, over whatever plays.
    virtual void Play(const std::string& name) = 0;
    // Loop `name` as the music from now on; "" is silence.
    virtual void PlayMusic(const std::string& name) = 0;
    // The gains the mix gives each bus from now on (0 is silent).
    virtual void SetVolumes(const Volumes&) {}
    // Buzz the device for `ms` milliseconds where it can; nothing where it cannot.
    virtual void Vibrate(int /*ms*/) {}
};

// One sound asked for: its name and the game time it was asked at.
struct SoundPlayed {
    std::string name;
    float time = 0;
};

// Keeps every sound played and the music (tests and the scenario runner);
// hands them on to `next` (a real front end) when there is one.
class RecordingSpeakers : public Speakers {
public:
    explicit RecordingSpeakers(std::shared_ptr<Speakers> next = nullptr) : next_(std::move(next)) {}
    void Play(const std::string& name) override;
    void PlayMusic(const std::string& name) override;
    void SetVolumes(const Volumes& v) override;
    void Vibrate(int ms) override;

    std::vector<SoundPlayed> played;
    std::string music;
    Volumes volumes;
    std::vector<int> vibrations;  // each buzz's milliseconds

private:
    std::shared_ptr<Speakers> next_;
};

// The run's audio: the front end's speakers, the two switches (kept in the
// settings store) and the music the game wants. Owned by the App.
struct AudioRun {
    std::shared_ptr<Speakers> speakers;
    std::shared_ptr<const SoundCatalogue> catalogue;
    KeyValueStore* settings = nullptr;
    std::string music;                // what the game wants looped, heard or not
    std::vector<std::string> unknown; // names asked for that the catalogue lacks (logged once)
};

// How the game makes itself heard. Every call is quiet when no App runs.
class Audio {
public:
    // Settings keys: 1 switches sound effects (and the voice) / music /
    // vibration off; absent reads on.
    static constexpr const char* kSoundOffKey = "soundOff";
    static constexpr const char* kMusicOffKey = "musicOff";
    static constexpr const char* kVibrateOffKey = "vibrateOff";
    // Settings keys of the three volumes, 0 to 100; absent reads 100.
    static constexpr const char* kEffectsVolumeKey = "volumeEffects";
    static constexpr const char* kVoiceVolumeKey = "volumeVoice";
    static constexpr const char* kMusicVolumeKey = "volumeMusic";
    // How long a tap buzzes.
    static constexpr int kTapVibrateMs = 12;
    // The running app's audio state; the App sets it for its life (nullptr: none).
    static void SetRun(AudioRun* run);
    // Pitches of each voice: "<voice>_0" .. "<voice>_<kVoicePitches - 1>".
    static constexpr int kVoicePitches = 8;

    // Play the sound `name` once (nothing with sound off).
    static void Play(const std::string& name);
    // One typed character in `voice`: the same character keeps its pitch, so
    // a line babbles; `scramble` != 0 draws the pitch from the character and
    // `scramble` together, so the same words no longer sound alike.
    static void Blip(const std::string& voice, uint32_t character, uint32_t scramble = 0);
    // The pitch Blip picks (tests, front ends).
    static int BlipPitch(uint32_t character, uint32_t scramble = 0);
    // Loop `name` as the music ("" for none); heard only with music on.
    static void Music(const std::string& name);

    static bool SoundOn();
    static bool MusicOn();
    static bool VibrateOn();
    // Flip a switch and keep it in the settings store.
    static void SetSoundOn(bool on);
    static void SetMusicOn(bool on);
    static void SetVibrateOn(bool on);

    // A bus's volume as the player set it, 0 to 100 (100 with no App).
    static int Volume(Bus bus);
    // Set a bus's volume (clamped to 0..100), keep it in the settings and mix by it from now on.
    static void SetVolume(Bus bus, int percent);
    // The gains the mix gives the buses: a volume's square (so the slider's
    // middle sounds about half as loud), 0 for what a switch mutes.
    static Volumes Heard();
    // A tap's short buzz, with vibration on.
    static void TapVibrate();
};

}  // namespace eng
