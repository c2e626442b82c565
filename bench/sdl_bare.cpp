// The reference for the window benchmark: a bare SDL2 program that draws the
// same pictures and texts as the game's window (a draw list dumped by
// tomato-table with TT_DUMP_DRAWLIST), with none of the engine around it.
// Built by sdl_window.sh, not by CMake (it has its own main).
#ifdef TT_SDL_BARE_PROGRAM
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

namespace {
struct Item {
    SDL_Texture* tex = nullptr;
    SDL_FRect dst{};
    float rotation = 0;
    SDL_Color color{};
    std::string text;  // texts: the whole string
    int px = 0;
    float cx = 0, cy = 0, wrap = 0;
};

// The length in bytes of the first `n` UTF-8 code points of `s`.
size_t Utf8Prefix(const std::string& s, size_t n) {
    size_t i = 0;
    for (; i < s.size() && n; --n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

// usage: sdl_bare DRAWLIST.json SPRITES_DIR_JSON FONT [--animate]
// With --animate it draws every frame and types the longest text, one
// character every six frames, making its texture anew each time, as a
// program without a glyph cache does.
int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    if (argc < 4) return 2;
    const bool animate = argc > 4 && std::string(argv[4]) == "--animate";
    nlohmann::json list, sprites;
    std::ifstream(argv[1]) >> list;
    std::ifstream(argv[2]) >> sprites;
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC);
    const float scale = 0.5f;
    std::vector<Item> items;
    for (auto& d : list) {
        Item it;
        const float w = d["size"][0].get<float>() * scale, h = d["size"][1].get<float>() * scale;
        const float cx = d["center"][0].get<float>() * scale, cy = d["center"][1].get<float>() * scale;
        it.color = {Uint8(d["color"][0].get<float>() * 255), Uint8(d["color"][1].get<float>() * 255),
                    Uint8(d["color"][2].get<float>() * 255), Uint8(d["color"][3].get<float>() * 255)};
        it.rotation = d["rotation"].get<float>();
        SDL_Surface* s = nullptr;
        if (d["text"].get<bool>()) {
            TTF_Font* f = TTF_OpenFont(argv[3], std::max(1, int(d["fontSize"].get<int>() * scale)));
            s = TTF_RenderUTF8_Blended_Wrapped(f, d["string"].get<std::string>().c_str(), SDL_Color{255, 255, 255, 255},
                                               Uint32(std::max(1.0f, w)));
            TTF_CloseFont(f);
            if (s) it.dst = {cx - s->w / 2.0f, cy - s->h / 2.0f, float(s->w), float(s->h)};
            it.text = d["string"].get<std::string>();
            it.px = std::max(1, int(d["fontSize"].get<int>() * scale));
            it.cx = cx, it.cy = cy, it.wrap = std::max(1.0f, w);
        } else {
            const std::string name = d["sprite"].get<std::string>();
            if (sprites.contains(name)) {
                SDL_RWops* rw = SDL_RWFromFile(sprites[name].get<std::string>().c_str(), "rb");
                if (rw) s = IMG_LoadSizedSVG_RW(rw, std::max(1, int(w)), std::max(1, int(h)));
                if (rw) SDL_RWclose(rw);
            } else {
                s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_FillRect(s, nullptr, 0xFFFFFFFF);
            }
            it.dst = {cx - w / 2, cy - h / 2, w * d["fill"].get<float>(), h};
        }
        if (!s) continue;
        it.tex = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(it.tex, SDL_BLENDMODE_BLEND);
        items.push_back(it);
    }
    // The typed text: the longest.
    Item* typed = nullptr;
    for (auto& it : items)
        if (!it.text.empty() && (!typed || Utf8Length(it.text) > Utf8Length(typed->text))) typed = &it;
    TTF_Font* typedFont = typed ? TTF_OpenFont(argv[3], typed->px) : nullptr;
    size_t typedCount = 0;
    auto type = [&] {
        if (!typed || !typedFont) return;
        typedCount = typedCount % Utf8Length(typed->text) + 1;
        const std::string shown = typed->text.substr(0, Utf8Prefix(typed->text, typedCount));
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(typedFont, shown.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(typed->wrap));
        if (!s) return;
        SDL_DestroyTexture(typed->tex);
        typed->tex = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(typed->tex, SDL_BLENDMODE_BLEND);
        typed->dst = {typed->cx - s->w / 2.0f, typed->cy - s->h / 2.0f, float(s->w), float(s->h)};
        SDL_FreeSurface(s);
    };
    bool clicked = false, redraw = false;
    auto draw = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (auto& it : items) {
            SDL_SetTextureColorMod(it.tex, it.color.r, it.color.g, it.color.b);
            SDL_SetTextureAlphaMod(it.tex, it.color.a);
            SDL_RenderCopyExF(r, it.tex, nullptr, &it.dst, it.rotation, nullptr, SDL_FLIP_NONE);
        }
        if (clicked) {
            const SDL_Rect mark{45, 20, 60, 60};
            SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
            SDL_RenderFillRect(r, &mark);
        }
        SDL_RenderPresent(r);
    };
    draw();
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const double cpuFirst = double(std::clock()) / CLOCKS_PER_SEC;
    long frames = 1;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    for (bool run = true; run;) {
        next += freq / 60;
        // Same pacing as the game's window: sleep in the event wait until the frame is due.
        while (run) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) run = false;
                // A click shows at once: a mark at the top left, drawn in the next frame.
                if (e.type == SDL_MOUSEBUTTONUP) clicked = !clicked, redraw = true;
            }
            const Sint64 left = Sint64(next - SDL_GetPerformanceCounter());
            if (left <= 0) break;
            SDL_WaitEventTimeout(nullptr, std::max(1, int(left * 1000 / Sint64(freq))));
        }
        if (!animate && run && redraw) draw();
        redraw = false;
        if (animate && run) {
            if (frames % 6 == 0) type();
            draw();
            ++frames;
        }
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    const double runS = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "timing: first_present_ms=%.1f frames=%ld cpu_s=%.3f cpu_first_s=%.3f run_s=%.3f maxrss_kb=%ld\n",
                 firstMs, frames, cpu, cpuFirst, runS, ru.ru_maxrss);
    if (typedFont) TTF_CloseFont(typedFont);
    for (auto& it : items) SDL_DestroyTexture(it.tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
#endif
