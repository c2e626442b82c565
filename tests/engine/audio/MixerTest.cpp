// The mixer on made-up clips: levelling, the limiter, the volumes, the
// music's dip under the voice, and rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

using eng::Bus;
using eng::Clip;
using eng::Loudness;
using eng::Mixer;

constexpr int kRate = Mixer::kRate;

// A sine of `hz` at `peak` (of full scale) lasting `seconds`.
std::vector<int16_t> Tone(float hz, float peak, float seconds) {
    std::vector<int16_t> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(std::lrint(peak * 32767 * std::sin(6.2831853 * hz * double(i) / kRate)));
    return s;
}
// Full-scale square waves: the loudest a clip can be.
std::vector<int16_t> Square(float hz, float seconds) {
    std::vector<int16_t> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = (int(double(i) * hz * 2 / kRate) % 2) ? 32767 : -32768;
    return s;
}

std::vector<float> Render(Mixer& m, float seconds) {
    std::vector<int16_t> out(size_t(seconds * kRate));
    // In uneven pieces, as an audio device asks.
    for (size_t at = 0; at < out.size();) {
        const int n = int(std::min<size_t>(out.size() - at, 300 + at % 700));
        m.Mix(out.data() + at, n);
        at += size_t(n);
    }
    std::vector<float> f(out.size());
    for (size_t i = 0; i < out.size(); ++i) f[i] = float(out[i]) / 32768.0f;
    return f;
}
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}
float Rms(const std::vector<float>& s, float from, float to) {
    const size_t a = size_t(from * kRate), b = std::min(s.size(), size_t(to * kRate));
    return Loudness::RmsDb(s.data() + a, b - a);
}

// A soft clip and a loud one of the same bus come out at one loudness; a
// voice blip under an effect; nothing over the peak cap.
TEST(Mixer, LevelsEachSoundToItsBusLoudness) {
    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        Bus bus;
        float wantDb;
    };
    const Case cases[] = {
        {"a quiet effect", Tone(440, 0.05f, 0.5f), Bus::Effects, Mixer::kEffectDb},
        {"a loud effect", Tone(440, 0.9f, 0.5f), Bus::Effects, Mixer::kEffectDb},
        {"a blip", Tone(700, 0.7f, 0.06f), Bus::Voice, Mixer::kVoiceDb},
        {"the music", Tone(220, 0.2f, 2.0f), Bus::Music, Mixer::kMusicDb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = Clip::Levelled(c.samples, c.bus);
        std::vector<float> f(c.samples.size());
        for (size_t i = 0; i < f.size(); ++i) f[i] = float(c.samples[i]) * clip->gain / 32768.0f;
        EXPECT_NEAR(Loudness::RmsDb(f.data(), f.size()), c.wantDb, 0.5f);
        EXPECT_LE(Loudness::ToDb(Peak(f)), Mixer::kPeakDb + 0.01f);
    }
    // A spiky clip is held at the peak cap, under its loudness target.
    std::vector<int16_t> click(2000, 0);
    click[1000] = 30000;
    auto spike = Clip::Levelled(click, Bus::Effects);
    EXPECT_NEAR(Loudness::ToDb(30000 * spike->gain / 32768.0f), Mixer::kPeakDb, 0.01f);
    EXPECT_EQ(Clip::Levelled(std::vector<int16_t>(500, 0), Bus::Effects)->gain, 1.0f) << "silence is left alone";
}

// Every channel at once playing full-scale squares over the music: the
// limiter keeps every sample under its ceiling, and a lone quiet sound
// afterwards comes through untouched.
TEST(Mixer, NoSumReachesFullScale) {
    Mixer m;
    m.SetMusic(Clip::Levelled(Square(110, 1.0f), Bus::Music));
    for (int i = 0; i < Mixer::kVoices; ++i) {
        const Bus bus = i % 2 ? Bus::Voice : Bus::Effects;
        m.Play(Clip::Levelled(Square(200.0f + float(i) * 37, 0.5f), bus), bus);
    }
    const std::vector<float> loud = Render(m, 0.6f);
    EXPECT_LE(Peak(loud), Loudness::FromDb(Mixer::kCeilingDb) + 1.0f / 32768);
    EXPECT_GT(Peak(loud), Loudness::FromDb(Mixer::kCeilingDb - 1)) << "the limiter holds the mix at its ceiling, not far under";

    Mixer quiet;
    auto tone = std::make_shared<Clip>();
    tone->samples = Tone(440, 0.25f, 0.5f);
    quiet.Play(tone, Bus::Effects);
    const std::vector<float> out = Render(quiet, 0.5f);
    EXPECT_NEAR(Peak(out), 0.25f * Loudness::FromDb(Mixer::kMasterDb), 0.01f) << "under the ceiling the limiter does nothing";
}

// Each volume scales its own bus only; 0 silences it.
TEST(Mixer, EachVolumeScalesItsBus) {
    struct Case {
        const char* what;
        eng::Volumes volumes;
        float effectsDb, musicDb;  // change from full volume; -120 silent
    };
    const Case cases[] = {
        {"all full", {1, 1, 1}, 0, 0},
        {"effects at a quarter", {0.25f, 1, 1}, -12.04f, 0},
        {"music at half", {1, 1, 0.5f}, 0, -6.02f},
        {"music silenced", {1, 1, 0}, 0, -120},
        {"effects silenced", {0, 1, 1}, -120, 0},
    };
    auto effect = Clip::Levelled(Tone(880, 0.5f, 1.0f), Bus::Effects);
    auto music = Clip::Levelled(Tone(220, 0.5f, 1.0f), Bus::Music);
    auto level = [&](const eng::Volumes& v, bool withEffect) {
        Mixer m;
        m.SetVolumes(v);
        if (withEffect) m.Play(effect, Bus::Effects);
        else m.SetMusic(music);
        const auto out = Render(m, 1.0f);
        return Rms(out, 0.5f, 0.9f);
    };
    const float effectFull = level({}, true), musicFull = level({}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float e = level(c.volumes, true) - effectFull, mu = level(c.volumes, false) - musicFull;
        if (c.effectsDb <= -120) EXPECT_LT(e, -60);
        else EXPECT_NEAR(e, c.effectsDb, 0.2f);
        if (c.musicDb <= -120) EXPECT_LT(mu, -60);
        else EXPECT_NEAR(mu, c.musicDb, 0.2f);
    }
}

// While blips come the music dips by kDuckDb, ramping, and comes back after.
TEST(Mixer, MusicDipsWhileTheVoiceTalks) {
    Mixer m;
    m.SetVolumes({1, 0, 1});  // the voice unheard: what is left is the music
    m.SetMusic(Clip::Levelled(Tone(220, 0.5f, 1.0f), Bus::Music));
    auto blip = Clip::Levelled(Tone(700, 0.5f, 0.05f), Bus::Voice);
    std::vector<float> out = Render(m, 1.0f);
    for (int i = 0; i < 20; ++i) {
        m.Play(blip, Bus::Voice);
        const auto piece = Render(m, 0.1f);
        out.insert(out.end(), piece.begin(), piece.end());
    }
    const auto after = Render(m, 1.5f);
    out.insert(out.end(), after.begin(), after.end());
    const float rest = Rms(out, 0.5f, 1.0f), talking = Rms(out, 1.5f, 3.0f), back = Rms(out, 3.9f, 4.5f);
    EXPECT_NEAR(talking - rest, Mixer::kDuckDb, 0.3f);
    EXPECT_NEAR(back, rest, 0.3f);
    // Smooth: no 10 ms step of the music's level jumps by more than a dB.
    for (float t = 0.9f; t < 4.0f; t += 0.01f) {
        const float step = std::fabs(Rms(out, t + 0.01f, t + 0.02f + 0.0001f) - Rms(out, t, t + 0.01f));
        ASSERT_LT(step, 1.0f) << "at " << t << " s";
    }
}

// With nothing playing the mixer writes zeros and is silent; the music's
// fade out ends in silence too.
TEST(Mixer, RestsWhenNothingSounds) {
    Mixer m;
    EXPECT_TRUE(m.Silent());
    EXPECT_EQ(Peak(Render(m, 0.1f)), 0.0f);
    m.Play(Clip::Levelled(Tone(440, 0.5f, 0.1f), Bus::Effects), Bus::Effects);
    EXPECT_FALSE(m.Silent());
    EXPECT_GT(Peak(Render(m, 0.2f)), 0.1f);
    Render(m, 0.1f);
    EXPECT_TRUE(m.Silent()) << "the sound ended and the look-ahead emptied";
    m.SetMusic(Clip::Levelled(Tone(220, 0.5f, 1.0f), Bus::Music));
    Render(m, 1.0f);
    m.SetMusic(nullptr);
    const auto fading = Render(m, 0.5f);
    EXPECT_GT(Peak(std::vector<float>(fading.begin(), fading.begin() + 500)), 0.05f) << "the music fades, it does not stop";
    EXPECT_TRUE(m.Silent());
}


// The short cuts (a faded-in music loop with the dip still is a gain and a
// copy, a mix under the ceiling skips the limiter once it let go) give what
// the full path gives, sample for sample, before and after the limiter works.
TEST(Mixer, ShortCutsMixWhatTheFullPathMixes) {
    struct Event {
        float at;  // seconds
        int what;  // 0 the music, 1 a blip, 2 a loud chord, 3 volumes, 4 a second music, 5 music off
    };
    // The music fades in, rests, dips under blips, comes back, meets a chord
    // that drives the limiter, rests again, changes volume, crosses to another loop.
    const std::vector<Event> script = {{0, 0},   {1.2f, 1}, {1.3f, 1}, {1.4f, 1}, {3.0f, 3},
                                       {3.5f, 2}, {5.0f, 1}, {6.5f, 4}, {8.0f, 5}};
    auto music = Clip::Levelled(Tone(220, 0.5f, 0.37f), Bus::Music);  // a short loop: many wraps in a piece
    auto other = Clip::Levelled(Tone(330, 0.4f, 0.9f), Bus::Music);
    auto blip = Clip::Levelled(Tone(700, 0.5f, 0.05f), Bus::Voice);
    auto chord = std::make_shared<Clip>();
    chord->samples = Square(150, 0.4f);
    auto render = [&](bool shortCuts) {
        Mixer m;
        m.UseShortCuts(shortCuts);
        std::vector<int16_t> out;
        float t = 0;
        for (size_t e = 0; e <= script.size(); ++e) {
            const float until = e < script.size() ? script[e].at : 9.0f;
            // In uneven pieces, as an audio device asks.
            while (t < until) {
                const int n = std::max(1, std::min(int((until - t) * kRate), 200 + int(out.size() % 1100)));
                out.resize(out.size() + size_t(n));
                m.Mix(out.data() + out.size() - size_t(n), n);
                t = float(out.size()) / kRate;
            }
            if (e == script.size()) break;
            switch (script[e].what) {
                case 0: m.SetMusic(music); break;
                case 1: m.Play(blip, Bus::Voice); break;
                case 2:
                    for (int i = 0; i < 6; ++i) m.Play(chord, Bus::Effects);
                    break;
                case 3: m.SetVolumes({1, 0.7f, 0.6f}); break;
                case 4: m.SetMusic(other); break;
                case 5: m.SetMusic(nullptr); break;
            }
        }
        return out;
    };
    const std::vector<int16_t> full = render(false), cut = render(true);
    ASSERT_EQ(full.size(), cut.size());
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ(cut[i], full[i]) << "sample " << i << " (" << float(i) / kRate << " s)";
    // The chord did drive the limiter: the mix reached its ceiling.
    int16_t peak = 0;
    for (int16_t x : full) peak = std::max<int16_t>(peak, int16_t(std::abs(int(x))));
    EXPECT_GT(peak, int16_t(Loudness::FromDb(Mixer::kCeilingDb - 0.5f) * 32767));
}

}  // namespace
