#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Which of the three volumes a sound answers to.
enum class Bus { Effects, Voice, Music };
// The bus of a catalogue name: "music_*" the music, "voice_*" the typing voice, the rest effects.
Bus BusOf(const std::string& name);

// The player's three volumes, each 0 (silent) to 1 (as levelled).
struct Volumes {
    float effects = 1, voice = 1, music = 1;
    bool operator==(const Volumes&) const = default;
};

// A decoded sound at the mixer's rate, mono, with the gain that brings it to
// its bus's loudness: the samples are kept as the file holds them.
struct Clip {
    std::vector<int16_t> samples;
    float gain = 1;
    // `samples` (mono, Mixer::kRate) levelled for `bus` (Mixer's targets).
    static std::shared_ptr<const Clip> Levelled(std::vector<int16_t> samples, Bus bus);
};

// Loudness in dBFS (full scale 0 dB; silence -120).
struct Loudness {
    // RMS of `n` samples in [-1, 1].
    static float RmsDb(const float* s, size_t n);
    // The loudest RMS over windows of `window` samples (a short sound's loudness).
    static float LoudestDb(const float* s, size_t n, size_t window);
    static float ToDb(float gain);
    static float FromDb(float db);
};

// The game's own mixer: up to kVoices short sounds and one music loop, mono
// at kRate, into 16-bit samples. Every bus is levelled to one loudness, the
// sum has headroom and goes through a look-ahead limiter, so no sample
// reaches full scale; the music dips while the typing voice talks. Not
// thread-safe: a front end that mixes on an audio thread locks around it.
class Mixer {
public:
    static constexpr int kRate = 22050;
    static constexpr int kVoices = 24;
    // Loudness each sound is levelled to, before the master gain: an effect's
    // loudest 50 ms, a voice blip's loudest 50 ms, the music's whole loop (RMS dBFS).
    static constexpr float kEffectDb = -14, kVoiceDb = -21, kMusicDb = -21;
    // No levelled effect or blip peaks above this (dBFS), whatever its RMS.
    static constexpr float kPeakDb = -4;
    // The mix's headroom and the limiter's ceiling (dBFS).
    static constexpr float kMasterDb = -3, kCeilingDb = -1;
    // The music's dip while the tomato talks, and how long the talk lasts past a blip.
    static constexpr float kDuckDb = -4, kTalkHoldSeconds = 0.4f;

    Mixer();
    // Play `clip` once on `bus`; a full mixer drops it rather than cut one that plays.
    void Play(std::shared_ptr<const Clip> clip, Bus bus);
    // Loop `clip` as the music, fading in over the last one's fade out; nullptr fades to silence.
    void SetMusic(std::shared_ptr<const Clip> clip);
    void SetVolumes(const Volumes& v) { volumes_ = v; }
    const Volumes& VolumesNow() const { return volumes_; }
    // True when nothing sounds: Mix only writes zeros then, mixing nothing.
    bool Silent() const;
    // True while the typing voice talks (the music is dipped).
    bool Talking() const { return sinceBlip_ < talkHold_; }
    // The next `frames` samples of the mix.
    void Mix(int16_t* out, int frames);
    // Off: every sample takes the full path (the fades, the dip and the
    // limiter worked out sample by sample), to check the short cuts against.
    // On (the default), a piece of music at full fade with the dip still, or
    // a mix under the ceiling with the limiter let go, is a gain and a copy,
    // giving the very same samples.
    void UseShortCuts(bool on) { shortCuts_ = on; }
    // The limiter's gain, let go to within this of 1, is 1 (a float's slow
    // release would stop a hair short of it and never quite let go).
    static constexpr float kLetGo = 1e-4f;

private:
    struct Playing {
        std::shared_ptr<const Clip> clip;
        Bus bus = Bus::Effects;
        size_t at = 0;
    };
    struct Loop {
        std::shared_ptr<const Clip> clip;
        size_t at = 0;
        float fade = 0;  // 0 silent .. 1 full
        float step = 0;  // per sample; < 0 fades out
    };
    float Limit(float x);
    // The limiter over a piece whose loudest sample is `loudest`.
    void LimitPiece(const float* mix, int16_t* out, int n, float loudest);
    // The limiter has let go: no gain held, none needed in the look-ahead
    // (its running sum set exact again then).
    bool LetGo();

    std::array<Playing, kVoices> playing_{};
    std::array<Loop, 2> music_{};  // [0] the wanted loop, [1] the one fading out
    Volumes volumes_;
    float duck_ = 1;
    int sinceBlip_ = 1 << 30, talkHold_;
    // Look-ahead limiter: the samples not yet out, the gains they need, the
    // smoothed gain's window sum.
    static constexpr int kLook = 32;
    std::array<float, kLook> delay_{}, need_{}, ramp_{};
    float rampSum_ = kLook, held_ = 1;
    int pos_ = 0, tail_ = 0;  // tail_: samples still in the look-ahead after the last sound
    float master_, ceiling_;
    bool shortCuts_ = true;
};

}  // namespace eng
