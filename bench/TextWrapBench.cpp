// The window's text wrapper on long texts, with a measure that counts code
// points (the wrapper's own work; the font's measuring comes on top).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/sdl/TextLayout.h"

namespace {

int Monospace(const std::string& s) { return int(eng::SplitCodePoints(s).size()) * 10; }

// One word of state.range(0) bytes, 30 characters a line.
void BM_WrapOneLongWord(benchmark::State& state) {
    const std::string word(size_t(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(eng::WrapText(word, 300, Monospace));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapOneLongWord)->Arg(128 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Short words ("ab ") up to state.range(0) bytes.
void BM_WrapShortWords(benchmark::State& state) {
    std::string text;
    while (text.size() < size_t(state.range(0))) text += "ab ";
    for (auto _ : state) benchmark::DoNotOptimize(eng::WrapText(text, 300, Monospace));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapShortWords)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
