// The mixer at rest: the music loop alone, one audio buffer (1024 samples,
// what the window's device asks for) a call, with the short cuts (a gain and
// a copy, the limiter passed through) and without (every sample's fade, dip
// and limiter worked out).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

void BM_MixMusicAtRest(benchmark::State& state) {
    std::vector<int16_t> loop(size_t(eng::Mixer::kRate) * 20);
    for (size_t i = 0; i < loop.size(); ++i) loop[i] = int16_t(std::lrint(8000 * std::sin(0.05 * double(i))));
    eng::Mixer m;
    m.UseShortCuts(state.range(0) != 0);
    m.SetMusic(eng::Clip::Levelled(std::move(loop), eng::Bus::Music));
    std::vector<int16_t> out(1024);
    // Past the fade in.
    for (int i = 0; i < 20; ++i) m.Mix(out.data(), int(out.size()));
    for (auto _ : state) {
        m.Mix(out.data(), int(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(out.size()));
}
BENCHMARK(BM_MixMusicAtRest)->ArgName("shortcuts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
