// The cost of the Nth character the typewriter types, N = 10 to 100,000:
// headless (the text appended and wrapped again, the measure costing as much
// as the string is long, as a font's does) and in the window (SDL's software
// renderer: layout, damaged boxes and glyphs drawn). Each iteration types the
// 40 characters after the first N (a line and more, so every place in a line
// counts alike), then takes them back untimed; "per_char" is the time of one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/common/TextLayout.h"

#if TT_BENCH_SDL
#include <SDL.h>

#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlRenderer.h"
#endif

namespace {

// 24 px per code point, counting UTF-8 lead bytes.
int Measure(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * 24;
}

// The tomato's words, repeated: Chinese with English and breaks between.
const std::string kWords = "今天想吃巧克力～看完这个广告。Hello tomato, 番茄！";

constexpr int kTyped = 40;

// The first n characters of the words repeated, and the kTyped after them.
std::pair<std::string, std::vector<std::string>> Typed(size_t n) {
    const auto chars = eng::SplitCodePoints(kWords);
    std::string text;
    for (size_t i = 0; i < n; ++i) text += chars[i % chars.size()];
    std::vector<std::string> next;
    for (size_t i = n; i < n + kTyped; ++i) next.push_back(chars[i % chars.size()]);
    return {text, next};
}

void PerCharacter(benchmark::State& state) {
    state.counters["per_char"] =
        benchmark::Counter(double(state.iterations()) * kTyped, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TypeCharacterHeadless(benchmark::State& state) {
    const auto [start, next] = Typed(size_t(state.range(0)));
    std::string text = start;
    eng::WrappedText wrapped;
    eng::Rewrap(wrapped, 0, text, 800, Measure);
    for (auto _ : state) {
        const size_t before = text.size();
        for (const std::string& ch : next) {
            const size_t had = text.size();
            text.append(ch);
            eng::Rewrap(wrapped, had, text, 800, Measure);
            benchmark::DoNotOptimize(wrapped.lines.back());
        }
        state.PauseTiming();
        text.resize(before);
        eng::Rewrap(wrapped, before, text, 800, Measure);
        state.ResumeTiming();
    }
    PerCharacter(state);
}
BENCHMARK(BM_TypeCharacterHeadless)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

#if TT_BENCH_SDL
void BM_TypeCharacterInTheWindow(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        eng::SdlRenderer window(renderer, eng::SpriteCatalogue{}, eng::FindFont(""));
        window.SetCanvas({1080, 1920});
        // The play scene's bubble: 840 x 150 at 48, centred.
        eng::DrawList list;
        eng::DrawItem bubble;
        bubble.center = {540, 250};
        bubble.size = {980, 260};
        bubble.color = {1, 0.95f, 0.9f, 1};
        eng::DrawItem text;
        text.kind = eng::DrawItem::Kind::Text;
        text.center = {550, 230};
        text.size = {840, 150};
        text.color = {0.23f, 0.14f, 0.09f, 1};
        text.fontSize = 48;
        text.align = eng::TextAlign::MiddleCenter;
        const auto [start, next] = Typed(size_t(state.range(0)));
        text.text = start;
        list.items = {bubble, text};
        window.Draw(list, {});
        std::string& typed = list.items[1].text;
        for (auto _ : state) {
            const size_t before = typed.size();
            for (const std::string& ch : next) {
                typed.append(ch);
                window.Draw(list, {});
            }
            state.PauseTiming();
            typed.resize(before);
            window.Draw(list, {});
            state.ResumeTiming();
        }
        PerCharacter(state);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_TypeCharacterInTheWindow)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
