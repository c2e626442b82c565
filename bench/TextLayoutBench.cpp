// Text layout on huge texts: a 1 MB word, 1 MB of short words and 1 MB of
// Chinese, wrapped to a bubble's width with a measure that costs as much as
// the string is long (as a font's does).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/common/TextLayout.h"

namespace {

// 24 px per code point, counting UTF-8 lead bytes.
int Measure(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * 24;
}

void Wrap(benchmark::State& state, const std::string& text) {
    size_t lines = 0;
    for (auto _ : state) {
        auto out = eng::WrapText(text, 800, Measure);
        lines = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_WrapOneMegabyteWord(benchmark::State& state) { Wrap(state, std::string(1 << 20, 'a')); }

void BM_WrapOneMegabyteOfShortWords(benchmark::State& state) {
    std::string text;
    while (text.size() < (1u << 20)) text += "eat the red apple ";
    Wrap(state, text);
}

void BM_WrapOneMegabyteOfChinese(benchmark::State& state) {
    std::string text;
    while (text.size() < (1u << 20)) text += "今天想吃巧克力～看完这个广告。";
    Wrap(state, text);
}

BENCHMARK(BM_WrapOneMegabyteWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapOneMegabyteOfShortWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapOneMegabyteOfChinese)->Unit(benchmark::kMillisecond);

}  // namespace
