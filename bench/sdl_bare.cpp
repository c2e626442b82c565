// The reference for the window benchmark: a bare SDL2 program that draws the
// same pictures and texts as the game's window (a draw list dumped by
// tomato-table with TT_DUMP_DRAWLIST), with none of the engine around it.
// Built by sdl_window.sh, not by CMake (it has its own main).
#ifdef TT_SDL_BARE_PROGRAM
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
};
}  // namespace

// usage: sdl_bare DRAWLIST.json SPRITES_DIR_JSON FONT [--animate]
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
    auto draw = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (auto& it : items) {
            SDL_SetTextureColorMod(it.tex, it.color.r, it.color.g, it.color.b);
            SDL_SetTextureAlphaMod(it.tex, it.color.a);
            SDL_RenderCopyExF(r, it.tex, nullptr, &it.dst, it.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    };
    draw();
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    long frames = 1;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    for (bool run = true; run;) {
        next += freq / 60;
        // Same pacing as the game's window: sleep in the event wait until the frame is due.
        while (run) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) run = false;
            const Sint64 left = Sint64(next - SDL_GetPerformanceCounter());
            if (left <= 0) break;
            SDL_WaitEventTimeout(nullptr, std::max(1, int(left * 1000 / Sint64(freq))));
        }
        if (animate && run) draw(), ++frames;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    std::fprintf(stderr, "timing: first_present_ms=%.1f frames=%ld cpu_s=%.3f maxrss_kb=%ld\n", firstMs, frames, cpu, ru.ru_maxrss);
    for (auto& it : items) SDL_DestroyTexture(it.tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
#endif
