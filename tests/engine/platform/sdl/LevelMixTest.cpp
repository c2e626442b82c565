// A scripted start, shop and level of the real game, its sound mixed
// offline by the window's speakers into a buffer, frame by frame: no sample
// reaches full scale, and the voice and the music sit at their loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/headless/Headless.h"
#include "engine/platform/sdl/SdlSpeakers.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"
#include "game/table/GM.h"

namespace {

using eng::Loudness;
using eng::Mixer;

constexpr float kRate = Mixer::kRate;

// What a run played: every sample, and the times the tomato talked.
struct Heard {
    std::vector<int16_t> samples;
    std::vector<std::pair<float, float>> talking;  // seconds, from a line's first blip to its last's end
    float RmsDb(float from, float to) const {
        std::vector<float> f;
        for (size_t i = size_t(from * kRate); i < std::min(samples.size(), size_t(to * kRate)); ++i) f.push_back(samples[i] / 32768.0f);
        return Loudness::RmsDb(f.data(), f.size());
    }
};

// The same run (one seed, one script) with the volumes the settings hold.
Heard PlayScripted(const std::map<std::string, int32_t>& settingsHeld) {
    auto config = game::MakeConfig(game::DefaultAssetsDir());
    auto mixer = std::make_shared<eng::SdlSpeakers>(*config.sounds, eng::SdlSpeakers::Output::Offline);
    auto speakers = std::make_shared<eng::RecordingSpeakers>(mixer);
    auto store = std::make_shared<eng::MemoryStore>();
    auto settings = std::make_shared<eng::MemoryStore>();
    store->SetInt("points", 150);
    for (auto& [k, v] : settingsHeld) settings->SetInt(k, v);
    config.store = store;
    config.settings = settings;
    config.speakers = speakers;
    config.seed = 11;
    Heard heard;
    double due = 0;
    std::optional<eng::App> app(std::move(config));
    app->Begin(0);
    eng::Headless head(*app, 1.0f / 60, [&](eng::App& a, float dt, const eng::InputFrame& in) {
        a.Step(dt, in);
        due += double(dt) * kRate;
        const size_t n = size_t(due) - heard.samples.size();
        heard.samples.resize(heard.samples.size() + n);
        mixer->Render(heard.samples.data() + heard.samples.size() - n, int(n));
    });
    auto wanted = [] {
        auto& gm = *game::GM::Instance;
        for (int i = 0; i < 3; ++i)
            if (gm.foods_IMG[size_t(i)]->sprite == gm.eatFoodName) return i;
        return 0;
    };
    // The start screen, the shop: a purchase, then buys refused for want of points.
    head.WaitSeconds(2);
    head.Tap("Canvas/Panel_Main/Shop");
    head.WaitSeconds(0.5f);
    for (int i = 0; i < 4; ++i) {
        head.Tap("Canvas/Panel_Shop/Shop/Slot" + std::to_string(i % 2));
        head.WaitSeconds(0.6f);
    }
    head.Tap("Canvas/Panel_Shop/Button_Return");
    head.WaitSeconds(0.5f);
    // A level: the tomato talks, is fed right, then wrong, then right again.
    head.Tap("Canvas/Panel_Main/Enter");
    for (int round = 0; round < 5; ++round) {
        if (!head.RunUntil([] { return game::GM::Instance && game::GM::Instance->isCanDrag; })) {
            ADD_FAILURE() << "the level never let the player feed, round " << round;
            break;
        }
        const int dish = round == 2 ? (wanted() + 1) % 3 : wanted();
        head.TapAt(game::GM::Instance->foods_Trans[size_t(dish)]->rect.WorldPosition());
        head.Tap("Canvas/Panel_GO/Tomato");
        head.WaitSeconds(0.5f);
    }
    head.WaitSeconds(2);
    app.reset();
    // Lines: blips less than a third of a second apart.
    const float blip = 0.06f;
    for (const auto& p : speakers->played) {
        if (p.name.rfind("voice_", 0) != 0) continue;
        if (!heard.talking.empty() && p.time - heard.talking.back().second < 0.33f) heard.talking.back().second = p.time + blip;
        else heard.talking.push_back({p.time, p.time + blip});
    }
    return heard;
}

TEST(LevelMix, NoSampleAtFullScaleAndTheVoiceAndMusicAtTheirLoudness) {
    const Heard all = PlayScripted({});
    ASSERT_GT(all.samples.size(), size_t(20 * kRate));
    int16_t peak = 0;
    for (int16_t s : all.samples) peak = std::max<int16_t>(peak, int16_t(std::abs(int(s))));
    EXPECT_LE(peak, int16_t(32767 * Loudness::FromDb(Mixer::kCeilingDb) + 1)) << "the limiter's ceiling holds";
    EXPECT_GT(peak, 3000) << "something was heard";

    // The same run twice more, each bus alone: the others' volumes at 0.
    const Heard voice = PlayScripted({{eng::Audio::kEffectsVolumeKey, 0}, {eng::Audio::kMusicVolumeKey, 0}});
    const Heard music = PlayScripted({{eng::Audio::kEffectsVolumeKey, 0}, {eng::Audio::kVoiceVolumeKey, 0}});
    ASSERT_EQ(voice.talking, all.talking) << "the volumes change nothing but the sound";
    // Lines long enough to measure, their music away from the start's fade in.
    std::vector<std::pair<float, float>> lines;
    for (auto [from, to] : all.talking)
        if (to - from > 1.0f && from > 1.0f) lines.push_back({from, to});
    ASSERT_GE(lines.size(), 3u);
    // At rest (no line within half a second) the music sits at its level.
    std::vector<float> rest;
    for (float t = 1.0f; t + 0.5f < float(music.samples.size()) / kRate; t += 0.5f) {
        const bool near = std::any_of(all.talking.begin(), all.talking.end(),
                                      [&](auto w) { return w.first < t + 1.0f && w.second + 0.6f > t; });
        if (!near) rest.push_back(music.RmsDb(t, t + 0.5f));
    }
    ASSERT_GE(rest.size(), 4u);
    std::sort(rest.begin(), rest.end());
    const float musicRest = rest[rest.size() / 2];
    EXPECT_NEAR(musicRest, Mixer::kMusicDb + Mixer::kMasterDb, 3.0f) << "the music's loudness at rest, dBFS";
    for (auto [from, to] : lines) {
        SCOPED_TRACE("the line from " + std::to_string(from) + " s to " + std::to_string(to) + " s");
        const float v = voice.RmsDb(from, to), m = music.RmsDb(from + 0.2f, to);
        // Targets: the voice at most 6 dB over the dipped music and not under
        // it by more than 2; the music 2 to 6 dB under its rest.
        EXPECT_LE(v - m, 6.0f) << "voice " << v << " dBFS, music " << m;
        EXPECT_GE(v - m, -2.0f) << "voice " << v << " dBFS, music " << m;
        EXPECT_LE(m - musicRest, -2.0f);
        EXPECT_GE(m - musicRest, -6.0f);
    }
}

}  // namespace
