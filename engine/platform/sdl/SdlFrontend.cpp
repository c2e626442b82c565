#include "engine/platform/sdl/SdlFrontend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include <SDL_image.h>

#include "engine/host/Host.h"
#include "engine/platform/common/FontSettings.h"
#include "engine/platform/common/RendererSettings.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/render/DrawList.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {
// Seconds as a double. The pacer and core_.Frame are both given this clock, so their times can be
// compared.
double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// A GL driver that rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast)
// costs several times SDL's own software renderer for the same picture.
bool IsSoftwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    // Asks the GL context that is current, so this is of use only after SDL has made an OpenGL
    // renderer. Fetching the function through SDL spares the program from linking GL itself.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    const std::string s(reinterpret_cast<const char*>(name));
    return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
           s.find("swrast") != std::string::npos;
}

// `choice`: empty picks for the machine (an accelerated renderer unless it is
// GL drawn on the CPU, then SDL's software one); "software"; or an SDL
// render driver's name ("opengl", "opengles2", ...), which is used as asked.
SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    // SDL would hand the software renderer's window surface to a GL texture
    // to present it: on a machine without a GPU that loads Mesa and LLVM
    // (about 0.1 s and tens of MiB) to copy one picture. X's shared memory
    // does it directly. (SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// `settings` (may be null) remembers whether a pick for the machine fell
// back to the software renderer, so that later picks go there directly.
SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& choice, KeyValueStore* settings) {
    SDL_Renderer* r = nullptr;
    if (choice == "software") {
        r = SoftwareRenderer(window);
    } else if (!choice.empty()) {
        for (int i = 0; i < SDL_GetNumRenderDrivers() && !r; ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && choice == info.name)
                r = SDL_CreateRenderer(window, i, SDL_RENDERER_PRESENTVSYNC);
        }
        if (!r) throw FrontendError("no renderer called " + choice + " on this machine");
    } else if (!RendererSettings::TryAccelerated(settings)) {
        r = SoftwareRenderer(window);
    } else {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        SDL_RendererInfo info{};
        if (r && SDL_GetRendererInfo(r, &info) == 0 && std::string(info.name).rfind("opengl", 0) == 0 && IsSoftwareGl()) {
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
        RendererSettings::KeepTried(settings, !r);
        if (!r) r = SoftwareRenderer(window);
    }
    if (r) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) == 0) std::fprintf(stderr, "renderer: %s\n", info.name);
    }
    return r;
}
// The benchmark's bare SDL program draws the same pictures and texts from this.
void DumpDrawList(const DrawList& list, const std::string& path) {
    nlohmann::json items = nlohmann::json::array();
    for (const DrawItem& d : list.items)
        items.push_back({{"text", d.kind == DrawItem::Kind::Text}, {"sprite", d.sprite}, {"string", d.text},
                         {"color", {d.color.r, d.color.g, d.color.b, d.color.a}}, {"center", {d.center.x, d.center.y}},
                         {"size", {d.size.x, d.size.y}}, {"rotation", d.rotation}, {"fontSize", d.fontSize},
                         {"fill", d.fill}});
    std::ofstream(path) << items.dump(1) << "\n";
}
}  // namespace

SdlFrontend::SdlFrontend(const FrontendOptions& options) : options_(options) {
    SpriteCatalogue sprites;
    try {
        sprites = SpriteCatalogue::Load(options_.assetsDir);
    } catch (const std::exception& e) {
        throw FrontendError(e.what());
    }
    // Pictures are read when first drawn (a missing one is named then); `--check` reads them all.
    bool remembered = false;
    std::string font = FindFont(options_.fontFile, options_.settings.get(), &remembered);

    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // Touch already arrives as touch; its mouse echo would press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw FrontendError(std::string("cannot open a window (is there a display?): ") + SDL_GetError());
    // With no display SDL quietly falls back to a driver that shows nothing;
    // only a player who asked for one (SDL_VIDEODRIVER) gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_Quit();
        throw FrontendError("no display: set DISPLAY or WAYLAND_DISPLAY, or use tomato-sim for headless play");
    }
    IMG_Init(IMG_INIT_PNG);
    // The window as the player left it, within the screen it opens on.
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &screen) != 0) screen = {0, 0, 0, 0};
    const WindowPlacement place =
        WindowSettings::Restore(options_.settings.get(), {options_.width, options_.height, false}, screen.w, screen.h);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, place.width,
                               place.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (place.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        SDL_Quit();
        throw FrontendError(std::string("cannot open a window: ") + SDL_GetError());
    }
    SDL_SetWindowMinimumSize(window_, WindowSettings::kMinWidth, WindowSettings::kMinHeight);
    if (!options_.iconFile.empty()) {
        // A missing icon costs the window its icon, nothing more.
        if (SDL_RWops* rw = SDL_RWFromFile(options_.iconFile.c_str(), "rb")) {
            if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 128, 128)) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            }
            SDL_RWclose(rw);
        }
    }
    sdlRenderer_ = CreateRenderer(window_, options_.renderer, options_.settings.get());
    if (!sdlRenderer_) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw FrontendError(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    try {
        try {
            renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, sprites, font);
        } catch (const FrontendError&) {
            // The remembered file is there but no longer opens as a font: look again.
            if (!remembered) throw;
            FontSettings::Forget(*options_.settings);
            font = FindFont(options_.fontFile, options_.settings.get());
            renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, sprites, font);
        }
    } catch (...) {
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw;
    }
    // Benchmarks only: draw every frame, as a naive game loop would.
    core_.forceRedraw = std::getenv("TT_FORCE_REDRAW") != nullptr;
    if (const char* mark = std::getenv("TT_CPU_MARK_S")) markAfter_ = std::atof(mark);
    // A host's callback from a thread of its own ends a rest at once: an
    // event of our own wakes the wait (SDL_PushEvent is safe from any thread).
    if (const Uint32 wake = SDL_RegisterEvents(1); wake != Uint32(-1))
        HostMessages::SetWake([wake] {
            SDL_Event e{};
            e.type = wake;
            SDL_PushEvent(&e);
        });
    core_.beforeStep = options_.beforeStep;
    MeasureSurface();
}

SdlFrontend::~SdlFrontend() {
    HostMessages::SetWake({});
    if (options_.settings) options_.settings->Flush();
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

// Window points and output pixels differ on a high-density display: a 540 x 960 window may have
// 1080 x 1920 pixels. Mouse events come in points while drawing is in pixels, so core_ needs both.
void SdlFrontend::MeasureSurface() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    core_.SetSurface({float(ww), float(wh)}, {float(pw), float(ph)});
}

void SdlFrontend::Pump() {
    MeasureSurface();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT:
                // Measured again at once, so that pointer events later in the same batch are
                // placed by the new size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MeasureSurface();
                // The windowed size is the one kept; fullscreen and maximised are states of it.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && options_.settings &&
                    !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
                    WindowSettings::KeepSize(*options_.settings, e.window.data1, e.window.data2);
                // The window's picture is lost or out of date here even if the game has changed
                // nothing, so a redraw has to be asked for.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    core_.Invalidate();
                // Wait acts on this flag; a scripted Present carries on with the window hidden.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) paused_ = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    paused_ = false;
                break;
            case SDL_MOUSEMOTION:
                core_.Mouse(PointerAction::Move, {float(e.motion.x), float(e.motion.y)}, e.motion.which == SDL_TOUCH_MOUSEID);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    core_.Mouse(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                {float(e.button.x), float(e.button.y)}, e.button.which == SDL_TOUCH_MOUSEID);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // SDL gives a finger's place as a fraction of the window.
                int ww = 0, wh = 0;
                // Scaled to window points, the unit mouse events use: 0.5 across a 540-point
                // window is 270.
                SDL_GetWindowSize(window_, &ww, &wh);
                core_.Finger(e.type == SDL_FINGERDOWN ? PointerAction::Down
                             : e.type == SDL_FINGERUP ? PointerAction::Up
                                                      : PointerAction::Move,
                             int64_t(e.tfinger.fingerId), {e.tfinger.x * float(ww), e.tfinger.y * float(wh)});
                break;
            }
            case SDL_KEYDOWN:
                // A key held down counts as one press; this also keeps a held F11 from flipping
                // the window back and forth.
                if (e.key.repeat) break;
                // The window's own keys never reach the game.
                if (e.key.keysym.sym == SDLK_F11 ||
                    ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                    ToggleFullscreen();
                    break;
                }
                core_.KeyDown(MapSdlKey(e.key.keysym.sym));
                break;
            default: break;
        }
    }
}

// core_ and the renderer get the same canvas. core_ is told of the picture only after the present,
// so a screenshot that throws leaves it unrecorded.
void SdlFrontend::DrawAndPresent(const App& app, const DesktopHost* host, const std::string& shotPath) {
    core_.SetCanvas(app.Config().canvas);
    renderer_->SetCanvas(app.Config().canvas);
    std::vector<DrawItem> overlay = FrontendCore::Overlay(host, core_.pause);
    renderer_->Draw(app.LastDrawList(), overlay);
    // Read before the present, since SDL does not promise what the back buffer holds afterwards.
    // The shot has the size of the output in pixels, not of the window in points.
    if (!shotPath.empty()) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) throw FrontendError(shotPath + ": cannot make the screenshot: " + SDL_GetError());
        const bool read = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
        const bool saved = read && IMG_SavePNG(shot, shotPath.c_str()) == 0;
        // Freed before the check, so a failed save does not leak it.
        SDL_FreeSurface(shot);
        if (!saved) throw FrontendError(shotPath + ": cannot save the screenshot: " + (read ? IMG_GetError() : SDL_GetError()));
    }
    SDL_RenderPresent(sdlRenderer_);
    core_.Drawn(std::move(overlay));
    ++framesDrawn_;
    // Every present rewrites it: what is left is the last picture shown.
    if (const char* dump = std::getenv("TT_DUMP_DRAWLIST")) DumpDrawList(app.LastDrawList(), dump);
    // Negative until the first picture is shown, so both times are taken once: wall time since
    // options_.started, and the processor time the process has used.
    if (firstPresent_ < 0) {
        firstPresent_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - options_.started).count();
        firstPresentCpu_ = double(std::clock()) / CLOCKS_PER_SEC;
    }
}

void SdlFrontend::ToggleFullscreen() {
    // The window takes the screen's place and size itself, and gives back its
    // own on leaving: with no window manager to answer the fullscreen state,
    // the window would keep its old size and show black until resized.
    if (!Fullscreen()) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        if (windowedW_ > 0 && windowedH_ > 0) {
            SDL_SetWindowSize(window_, windowedW_, windowedH_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
    }
    if (options_.settings) WindowSettings::KeepFullscreen(*options_.settings, Fullscreen());
    // The next picture is drawn whole at the new size.
    MeasureSurface();
    core_.Invalidate();
}

bool SdlFrontend::TouchScreen() const { return SDL_GetNumTouchDevices() > 0; }

// SDL's desktop fullscreen value contains the plain fullscreen bit, so either kind gives true.
bool SdlFrontend::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

WindowPlacement SdlFrontend::Placement() const {
    WindowPlacement p;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    p.fullscreen = Fullscreen();
    return p;
}

int SdlFrontend::WaitMilliseconds(double left) {
    if (!(left < double(std::numeric_limits<int>::max()) / 1000)) return -1;
    return std::max(1, int(std::ceil(left * 1000)));
}

bool SdlFrontend::Wait() {
    if (!beatStarted_) core_.Pacer().Restart(Now()), beatStarted_ = true;
    // Sleep until the next frame is due: at once for a press, a release or a
    // key, on the beat while anything runs, else at the moment the core names,
    // at the next input or at a host's callback (its wake-up event). A rest
    // with nothing due sleeps until an event: no timer wakes it.
    auto sleep = [](double left) {
        if (const int ms = WaitMilliseconds(left); ms < 0) SDL_WaitEvent(nullptr);
        else SDL_WaitEventTimeout(nullptr, ms);
    };
    while (true) {
        Pump();
        if (closed_) return false;
        double markLeft = FramePacer::kForever;
        if (markAfter_ >= 0 && markSeconds_ < 0) {
            const double up = std::chrono::duration<double>(std::chrono::steady_clock::now() - options_.started).count();
            if (up >= markAfter_) markSeconds_ = up, markCpu_ = double(std::clock()) / CLOCKS_PER_SEC;
            else markLeft = markAfter_ - up;
        }
        if (paused_) {
            // Game time stands still while nobody can see the game: until it shows again.
            sleep(markLeft);
            core_.Pacer().Restart(Now());
            core_.DropInput();
            continue;
        }
        const double left = core_.Left(Now());
        if (left <= 0) return true;
        sleep(std::min(left, markLeft));
    }
}

bool SdlFrontend::Step(App& app, DesktopHost* host) {
    Pump();
    const FrontendCore::FrameResult r = core_.Frame(app, host, Now());
    // Either answer ends Run without drawing this frame. A closed window is not looked at here:
    // the next Wait reports it.
    if (r.quit || r.back) return false;
    if (r.draw) DrawAndPresent(app, host);
    return true;
}

void SdlFrontend::Run(App& app, DesktopHost* host, PausePanel* pause) {
    core_.pause = pause;
    // A new run's first frames run and draw whatever the last run left resting.
    core_.Invalidate();
    while (Wait() && Step(app, host)) {
    }
    core_.pause = nullptr;
}

InputFrame SdlFrontend::ReadInput() {
    Pump();
    return core_.NextInput();
}

bool SdlFrontend::Present(const App& app, const DesktopHost* host) {
    Pump();
    // Scripted runs bring their own input; what the player does meanwhile is dropped.
    core_.DropInput();
    if (closed_) return false;
    core_.SetCanvas(app.Config().canvas);
    // An unchanged picture is not drawn again, and the call still returns true; false means only
    // that the window was closed.
    if (core_.NeedsDraw(app, host)) DrawAndPresent(app, host);
    return true;
}

void SdlFrontend::SaveShot(const App& app, const DesktopHost* host, const std::string& path) {
    Pump();
    // Draws whether or not anything changed, because the pixels are read from the frame just
    // drawn.
    DrawAndPresent(app, host, path);
}

}  // namespace eng
