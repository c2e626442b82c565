// The window benchmark's peers: small SDL2 programs of our own that draw the
// same pictures and texts as the game's play scene (a draw list dumped by
// tomato-table with TT_DUMP_DRAWLIST), with none of the engine around them.
// Built by sdl_window.sh, not by CMake (it has its own main).
//
//   sdl_bare --assets DIR --drawlist FILE --font FILE --renderer software|opengl
//            --mode every|rest|idle|click [--char-ms MS]
//
// Modes:
//   every  types the paragraph (the longest text) one character every
//          MS ms and draws the whole window every 60 Hz frame;
//   rest   sleeps until its next character, then makes the paragraph's
//          texture anew and redraws only the paragraph's box;
//   idle   draws once, then waits in SDL_WaitEvent, woken once a second by
//          a timer, drawing nothing;
//   click  rests like idle; a click toggles a mark at the top left and the
//          window is drawn and presented at once.
// In `every` a click toggles the mark in the next 60 Hz frame.
//
// The renderers are made as the game makes them: software through the
// window's frame buffer without GL (SDL_HINT_FRAMEBUFFER_ACCELERATION 0),
// OpenGL by its driver's name with vsync. After the first present the
// program prints "renderer: NAME" and "present: gl|framebuffer" (whether a
// GL library is mapped into it), which sdl_window.sh checks against the
// game's.
#ifdef TT_SDL_BARE_PROGRAM
#include <algorithm>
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

// Whether a GL library is mapped into this process: the present went through GL.
bool GlMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libGL") != std::string::npos || line.find("/libEGL") != std::string::npos ||
            line.find("_dri.so") != std::string::npos || line.find("libgallium") != std::string::npos)
            return true;
    return false;
}

SDL_Renderer* MakeRenderer(SDL_Window* win, const std::string& name) {
    if (name == "software") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name)
            return SDL_CreateRenderer(win, i, SDL_RENDERER_PRESENTVSYNC);
    }
    return nullptr;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u{};
    SDL_UnionRect(&a, &b, &u);
    return u;
}

SDL_Rect Outer(const SDL_FRect& f) {
    const int x = int(std::floor(f.x)), y = int(std::floor(f.y));
    return {x, y, int(std::ceil(f.x + f.w)) - x, int(std::ceil(f.y + f.h)) - y};
}
}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::string assets, drawlist, fontFile, rendererName = "software", mode = "every";
    int charMs = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--assets") assets = v;
        else if (k == "--drawlist") drawlist = v;
        else if (k == "--font") fontFile = v;
        else if (k == "--renderer") rendererName = v;
        else if (k == "--mode") mode = v;
        else if (k == "--char-ms") charMs = std::max(1, std::atoi(v.c_str()));
        else return std::fprintf(stderr, "sdl_bare: unknown option %s\n", k.c_str()), 2;
    }
    if (assets.empty() || drawlist.empty() || fontFile.empty() ||
        (mode != "every" && mode != "rest" && mode != "idle" && mode != "click")) {
        std::fprintf(stderr, "usage: sdl_bare --assets DIR --drawlist FILE --font FILE [--renderer R] [--mode M] [--char-ms MS]\n");
        return 2;
    }
    nlohmann::json list, sprites;
    std::ifstream(drawlist) >> list;
    std::ifstream(assets + "/sprites.json") >> sprites;
    sprites = sprites["sprites"];
    auto spriteFile = [&](const std::string& name) -> std::string {
        if (!sprites.contains(name)) return "";
        const auto& e = sprites[name];
        return e.contains("file") ? assets + "/" + e["file"].get<std::string>()
                                  : assets + "/emoji/" + e["twemoji"].get<std::string>() + ".svg";
    };

    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = MakeRenderer(win, rendererName);
    if (!r) return std::fprintf(stderr, "sdl_bare: no renderer %s\n", rendererName.c_str()), 1;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    // As the game: the software renderer keeps its pixels in the window's
    // surface from one present to the next, any other in a texture of its own.
    const bool toTexture = std::string(info.name) != "software";
    SDL_Texture* target = toTexture ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 540, 960) : nullptr;

    const float scale = 0.5f;  // window pixels per canvas pixel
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
            if (d["string"].get<std::string>().empty()) continue;
            TTF_Font* f = TTF_OpenFont(fontFile.c_str(), std::max(1, int(d["fontSize"].get<int>() * scale)));
            if (!f) return std::fprintf(stderr, "sdl_bare: cannot open %s\n", fontFile.c_str()), 1;
            s = TTF_RenderUTF8_Blended_Wrapped(f, d["string"].get<std::string>().c_str(), SDL_Color{255, 255, 255, 255},
                                               Uint32(std::max(1.0f, w)));
            TTF_CloseFont(f);
            if (s) it.dst = {cx - s->w / 2.0f, cy - s->h / 2.0f, float(s->w), float(s->h)};
            it.text = d["string"].get<std::string>();
            it.px = std::max(1, int(d["fontSize"].get<int>() * scale));
            it.cx = cx, it.cy = cy, it.wrap = std::max(1.0f, w);
        } else {
            const std::string file = spriteFile(d["sprite"].get<std::string>());
            if (!file.empty()) {
                SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
                if (!rw) return std::fprintf(stderr, "sdl_bare: cannot open %s\n", file.c_str()), 1;
                s = IMG_LoadSizedSVG_RW(rw, std::max(1, int(w)), std::max(1, int(h)));
                SDL_RWclose(rw);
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
    // The typed text: the longest. Its box: its rect and the whole text's lines.
    Item* typed = nullptr;
    for (auto& it : items)
        if (!it.text.empty() && (!typed || Utf8Length(it.text) > Utf8Length(typed->text))) typed = &it;
    if (!typed) return std::fprintf(stderr, "sdl_bare: the draw list holds no text\n"), 1;
    TTF_Font* typedFont = TTF_OpenFont(fontFile.c_str(), typed->px);
    const SDL_Rect box = Union(Outer(typed->dst), SDL_Rect{int(typed->cx - typed->wrap / 2), int(typed->dst.y),
                                                           int(typed->wrap), int(typed->dst.h)});
    size_t typedCount = 0;
    long typedChars = 0;
    auto type = [&] {
        typedCount = typedCount % Utf8Length(typed->text) + 1;
        ++typedChars;
        const std::string shown = typed->text.substr(0, Utf8Prefix(typed->text, typedCount));
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(typedFont, shown.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(typed->wrap));
        if (!s) return;
        SDL_DestroyTexture(typed->tex);
        typed->tex = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(typed->tex, SDL_BLENDMODE_BLEND);
        typed->dst = {typed->cx - s->w / 2.0f, typed->cy - s->h / 2.0f, float(s->w), float(s->h)};
        SDL_FreeSurface(s);
    };
    bool clicked = false;
    long drawn = 0;
    // Draws the items that meet `clip` (all of them when it is null) and presents.
    auto draw = [&](const SDL_Rect* clip) {
        if (target) SDL_SetRenderTarget(r, target);
        SDL_RenderSetClipRect(r, clip);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        if (clip) SDL_RenderFillRect(r, clip);
        else SDL_RenderClear(r);
        for (auto& it : items) {
            if (clip) {
                const SDL_Rect o = Outer(it.dst);
                if (!SDL_HasIntersection(&o, clip) && it.rotation == 0) continue;
            }
            SDL_SetTextureColorMod(it.tex, it.color.r, it.color.g, it.color.b);
            SDL_SetTextureAlphaMod(it.tex, it.color.a);
            SDL_RenderCopyExF(r, it.tex, nullptr, &it.dst, it.rotation, nullptr, SDL_FLIP_NONE);
        }
        if (clicked && !clip) {
            const SDL_Rect mark{45, 67, 60, 60};
            SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
            SDL_RenderFillRect(r, &mark);
        }
        SDL_RenderSetClipRect(r, nullptr);
        if (target) {
            SDL_SetRenderTarget(r, nullptr);
            SDL_RenderCopy(r, target, nullptr, nullptr);
        }
        SDL_RenderPresent(r);
        ++drawn;
    };
    if (mode == "rest" || mode == "click" || mode == "idle") typedCount = Utf8Length(typed->text) - 1, type(), typedChars = 0;
    draw(nullptr);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const double cpuFirst = double(std::clock()) / CLOCKS_PER_SEC;
    std::fprintf(stderr, "renderer: %s\npresent: %s\n", info.name, GlMapped() ? "gl" : "framebuffer");

    const Uint64 freq = SDL_GetPerformanceFrequency();
    if (mode == "every") {
        const long framesPerChar = std::max(1L, std::lround(charMs * 60 / 1000.0));
        Uint64 next = SDL_GetPerformanceCounter();
        for (bool run = true; run;) {
            next += freq / 60;
            // The game's window's pacing: sleep in the event wait until the frame is due.
            while (run) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) run = false;
                    if (e.type == SDL_MOUSEBUTTONUP) clicked = !clicked;
                }
                const Sint64 left = Sint64(next - SDL_GetPerformanceCounter());
                if (left <= 0) break;
                SDL_WaitEventTimeout(nullptr, std::max(1, int(left * 1000 / Sint64(freq))));
            }
            if (!run) break;
            if (drawn % framesPerChar == 0) type();
            draw(nullptr);
        }
    } else if (mode == "rest") {
        Uint64 next = SDL_GetPerformanceCounter() + freq * Uint64(charMs) / 1000;
        for (bool run = true; run;) {
            SDL_Event e;
            const Sint64 left = Sint64(next - SDL_GetPerformanceCounter());
            if (left > 0 && SDL_WaitEventTimeout(&e, std::max(1, int((left * 1000 + Sint64(freq) - 1) / Sint64(freq))))) {
                if (e.type == SDL_QUIT) run = false;
                continue;
            }
            if (Sint64(next - SDL_GetPerformanceCounter()) > 0) continue;
            next += freq * Uint64(charMs) / 1000;
            type();
            draw(&box);
        }
    } else {
        // A timer wakes the wait once a second, as the game's window looks once a second for a host's callback.
        const SDL_TimerID timer = SDL_AddTimer(
            1000,
            [](Uint32 interval, void*) -> Uint32 {
                SDL_Event e{};
                e.type = SDL_USEREVENT;
                SDL_PushEvent(&e);
                return interval;
            },
            nullptr);
        for (SDL_Event e; SDL_WaitEvent(&e);) {
            if (e.type == SDL_QUIT) break;
            if (mode == "click" && e.type == SDL_MOUSEBUTTONUP) clicked = !clicked, draw(nullptr);
        }
        SDL_RemoveTimer(timer);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    const double runS = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "timing: first_present_ms=%.1f frames=%ld chars=%ld cpu_s=%.6f cpu_first_s=%.6f run_s=%.3f maxrss_kb=%ld\n",
                 firstMs, drawn, typedChars, cpu, cpuFirst, runS, ru.ru_maxrss);
    TTF_CloseFont(typedFont);
    for (auto& it : items) SDL_DestroyTexture(it.tex);
    if (target) SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
#endif
