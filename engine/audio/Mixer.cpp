#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kSilentDb = -120;
// The window a short sound's loudness is measured over: about one blip.
constexpr size_t kWindow = Mixer::kRate / 20;
// The music's fades, and the dip's ramps (down while the tomato starts, back up slower).
constexpr float kFadeInSeconds = 0.4f, kFadeOutSeconds = 0.3f;
constexpr float kDuckDownSeconds = 0.15f, kDuckUpSeconds = 0.5f;
// How fast the limiter lets go once a loud moment passed (per sample, of the way back to 1).
constexpr float kRelease = 1.0f / (0.08f * Mixer::kRate);
// Mixed in pieces of this many samples.
constexpr int kPiece = 1024;

// A mixed sample (under the ceiling) in 16 bits, rounded to nearest, ties to
// even, as lrint has it; in plain float sums, which the compiler can run
// several at a time: a float past 1.5 * 2^23 has no fraction bits left.
inline int16_t Sample16(float x) {
    constexpr float kShift = 12582912.0f;  // 1.5 * 2^23
    const float v = x * 32767.0f;
    return int16_t(int((v + kShift) - kShift));
}

std::vector<float> ToFloat(const std::vector<int16_t>& s) {
    std::vector<float> f(s.size());
    for (size_t i = 0; i < s.size(); ++i) f[i] = float(s[i]) / 32768.0f;
    return f;
}

}  // namespace

Bus BusOf(const std::string& name) {
    if (name.rfind("music_", 0) == 0) return Bus::Music;
    if (name.rfind("voice_", 0) == 0) return Bus::Voice;
    return Bus::Effects;
}

float Loudness::ToDb(float gain) { return gain > 1e-6f ? 20 * std::log10(gain) : kSilentDb; }
float Loudness::FromDb(float db) { return std::pow(10.0f, db / 20); }

float Loudness::RmsDb(const float* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? ToDb(float(std::sqrt(sum / double(n)))) : kSilentDb;
}

float Loudness::LoudestDb(const float* s, size_t n, size_t window) {
    if (n <= window) return RmsDb(s, n);
    // A running sum over the window, stepped a quarter window at a time.
    float loudest = kSilentDb;
    for (size_t at = 0; at + window <= n; at += window / 4) loudest = std::max(loudest, RmsDb(s + at, window));
    return loudest;
}

std::shared_ptr<const Clip> Clip::Levelled(std::vector<int16_t> samples, Bus bus) {
    auto clip = std::make_shared<Clip>();
    const std::vector<float> f = ToFloat(samples);
    float peak = 0;
    for (float x : f) peak = std::max(peak, std::fabs(x));
    if (peak > 0) {
        // A short sound by its loudest moment, the music by its whole loop.
        const float loud = bus == Bus::Music ? Loudness::RmsDb(f.data(), f.size()) : Loudness::LoudestDb(f.data(), f.size(), kWindow);
        const float target = bus == Bus::Music ? Mixer::kMusicDb : bus == Bus::Voice ? Mixer::kVoiceDb : Mixer::kEffectDb;
        clip->gain = std::min(Loudness::FromDb(target - loud), Loudness::FromDb(Mixer::kPeakDb) / peak);
    }
    clip->samples = std::move(samples);
    return clip;
}

Mixer::Mixer()
    : talkHold_(int(kTalkHoldSeconds * kRate)), master_(Loudness::FromDb(kMasterDb)), ceiling_(Loudness::FromDb(kCeilingDb)) {
    need_.fill(1);
    ramp_.fill(1);
}

void Mixer::Play(std::shared_ptr<const Clip> clip, Bus bus) {
    if (!clip || clip->samples.empty()) return;
    for (Playing& p : playing_)
        if (!p.clip) {
            p = {std::move(clip), bus, 0};
            if (bus == Bus::Voice) sinceBlip_ = 0;
            return;
        }
}

void Mixer::SetMusic(std::shared_ptr<const Clip> clip) {
    if (clip && clip->samples.empty()) clip = nullptr;
    if (clip == music_[0].clip) return;
    if (music_[0].clip) {
        music_[1] = music_[0];
        music_[1].step = -1.0f / (kFadeOutSeconds * kRate);
    }
    music_[0] = {std::move(clip), 0, 0, 1.0f / (kFadeInSeconds * kRate)};
    if (!music_[0].clip) music_[0] = {};
}

bool Mixer::Silent() const {
    // Music at no volume is silence too: it waits where it was.
    if (tail_ > 0 || (volumes_.music > 0 && (music_[0].clip || music_[1].clip))) return false;
    return std::none_of(playing_.begin(), playing_.end(), [](const Playing& p) { return bool(p.clip); });
}

float Mixer::Limit(float x) {
    // The gain this sample needs to stay under the ceiling, the least any
    // sample in the look-ahead needs (so the gain is down before a loud one
    // comes out), let go slowly, then smoothed over the look-ahead: every
    // sample leaving the delay has had its own need met, with no corner.
    const float a = std::fabs(x);
    need_[size_t(pos_)] = a > ceiling_ ? ceiling_ / a : 1;
    delay_[size_t(pos_)] = x;
    float least = 1;
    for (float n : need_) least = std::min(least, n);
    held_ = std::min(least, held_ + (1 - held_) * kRelease);
    if (least == 1 && held_ > 1 - kLetGo) held_ = 1;
    rampSum_ += held_ - ramp_[size_t(pos_)];
    ramp_[size_t(pos_)] = held_;
    pos_ = (pos_ + 1) % kLook;
    const float gain = std::min(1.0f, rampSum_ / kLook);
    // Rounding in the running sum may leave a hair over: the ceiling holds all the same.
    return std::clamp(delay_[size_t(pos_)] * gain, -ceiling_, ceiling_);
}

bool Mixer::LetGo() {
    if (held_ != 1) return false;
    for (int i = 0; i < kLook; ++i)
        if (need_[size_t(i)] != 1 || ramp_[size_t(i)] != 1) return false;
    // Rounding in the running sum over the last loud moment is forgotten.
    rampSum_ = kLook;
    return true;
}

void Mixer::LimitPiece(const float* mix, int16_t* out, int n, float loudest) {
    // Asked on every path, so both forget the same rounding.
    const bool letGo = LetGo();
    if (!shortCuts_ || loudest > ceiling_ || !letGo) {
        for (int i = 0; i < n; ++i) out[i] = Sample16(Limit(mix[i]));
        return;
    }
    // Nothing in the look-ahead nor in this piece needs a gain, and none is
    // held: every sample leaves the look-ahead as it came in, as Limit has
    // it. The look-ahead, oldest first (the slot at pos_ went out last), then
    // the piece: the first n after the oldest go out, the last kLook stay in.
    std::array<float, kLook + kPiece> line;
    for (int k = 0; k < kLook; ++k) line[size_t(k)] = delay_[size_t((pos_ + k) % kLook)];
    std::copy(mix, mix + n, line.begin() + kLook);
    for (int i = 0; i < n; ++i) out[i] = Sample16(line[size_t(i + 1)]);
    pos_ = (pos_ + n) % kLook;
    for (int k = 0; k < kLook; ++k) delay_[size_t((pos_ + k) % kLook)] = line[size_t(n + k)];
}

void Mixer::Mix(int16_t* out, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kPiece);
        if (Silent()) {
            // Nothing sounds: no mixing at all, and the limiter starts afresh.
            std::fill(out, out + n, int16_t(0));
            need_.fill(1);
            ramp_.fill(1);
            delay_.fill(0);
            rampSum_ = kLook;
            held_ = 1;
            out += n;
            frames -= n;
            continue;
        }
        std::array<float, kPiece> mix{};
        bool any = false;
        for (Playing& p : playing_) {
            if (!p.clip) continue;
            const float volume = p.bus == Bus::Voice ? volumes_.voice : volumes_.effects;
            const float g = p.clip->gain * volume * master_ / 32768.0f;
            const auto& s = p.clip->samples;
            const size_t take = std::min(size_t(n), s.size() - p.at);
            for (size_t i = 0; i < take; ++i) mix[i] += float(s[p.at + i]) * g;
            if (p.bus == Bus::Voice) sinceBlip_ = 0;
            p.at += take;
            if (p.at >= s.size()) p.clip = nullptr;
            any = true;
        }
        // The dip follows the talk: down while a blip sounds and a moment after, up once it stopped.
        const float duckTo = Talking() ? Loudness::FromDb(kDuckDb) : 1.0f;
        const float duckStep = (1 - Loudness::FromDb(kDuckDb)) / ((duckTo < duck_ ? kDuckDownSeconds : kDuckUpSeconds) * kRate);
        const float duckFrom = duck_;
        for (Loop& m : music_) {
            if (!m.clip || volumes_.music <= 0) continue;
            const auto& s = m.clip->samples;
            const float g = m.clip->gain * volumes_.music * master_ / 32768.0f;
            float duck = duckFrom;
            if (shortCuts_ && m.fade == 1 && m.step >= 0 && duck == duckTo) {
                // Faded in, the dip still: a gain and a copy, a run up to the loop's end at a time.
                // (The full path's fade of 1 changes no product: the same samples.)
                for (int i = 0; i < n;) {
                    const int run = int(std::min(size_t(n - i), s.size() - m.at));
                    const int16_t* from = s.data() + m.at;
                    float* to = mix.data() + i;
                    for (int k = 0; k < run; ++k) to[k] += float(from[k]) * g * duck;
                    i += run;
                    m.at += size_t(run);
                    if (m.at == s.size()) m.at = 0;
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    m.fade = std::clamp(m.fade + m.step, 0.0f, 1.0f);
                    duck = duck > duckTo ? std::max(duckTo, duck - duckStep) : std::min(duckTo, duck + duckStep);
                    mix[size_t(i)] += float(s[m.at]) * g * m.fade * duck;
                    if (++m.at == s.size()) m.at = 0;
                }
            }
            duck_ = duck;
            if (m.step < 0 && m.fade <= 0) m = {};
            any = true;
        }
        if (sinceBlip_ < (1 << 30) - n) sinceBlip_ += n;
        // Past the last sound the look-ahead still holds its samples.
        tail_ = any ? kLook : std::max(0, tail_ - n);
        float loudest = 0;
        for (int i = 0; i < n; ++i) loudest = std::max(loudest, std::fabs(mix[size_t(i)]));
        LimitPiece(mix.data(), out, n, loudest);
        out += n;
        frames -= n;
    }
}

}  // namespace eng
