#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/platform/common/DesktopHost.h"
#include "engine/platform/common/FrontendCore.h"
#include "engine/platform/common/WindowSettings.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace eng {

class KeyValueStore;

// How the desktop window is set up.
struct FrontendOptions {
    std::string assetsDir;                  // sprites.json and the pictures it names
    std::string fontFile;                   // empty: $TT_FONT, else the remembered one, else fontconfig's
    int width = 540, height = 960;          // window size in screen points, when `settings` keeps none
    // Where the window's size and fullscreen state and the font found are
    // kept between starts (the player's settings store); empty: the window
    // remembers nothing.
    std::shared_ptr<KeyValueStore> settings;
    std::string title;                      // the window's title (the game's name)
    std::string iconFile;                   // an SVG for the window's icon; empty: none
    std::string renderer;                   // empty: chosen for the machine; "software"; an SDL driver name
    // Recording a session: each step's input goes through this right before
    // the step, which is a fixed kFrameSeconds (FrontendCore::beforeStep).
    std::function<InputFrame(const App& app, const InputFrame& in)> beforeStep;
    // When the program started, for the time to the first presented frame.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// The desktop window: reads mouse, touch and keys into the shared front-end
// core (engine/platform/common/FrontendCore.h), which steps the app; draws its
// draw list only when the core says it changed. What is here is SDL's part.
class SdlFrontend {
public:
    // Open the window; throws FrontendError (no display, no font, a bad sprite catalogue).
    explicit SdlFrontend(const FrontendOptions& options);
    ~SdlFrontend();
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    // Play `app` until it quits, the window is closed, the player leaves
    // through the host's prompt or goes back to the start through `pause`'s
    // panel (then `pause->BackRequested()`): a loop of Wait() and Step().
    // Escape opens `pause` (when given) on the screens it allows.
    void Run(App& app, DesktopHost* host, PausePanel* pause = nullptr);
    // Sleep until the next frame is due (FrontendCore::Left: at once for a
    // press, a release or a key; on the beat while anything runs; else until
    // input or the next moment something is due), queueing what arrives
    // meanwhile; false once the window was closed. A hidden window waits
    // here, with the game's time standing still.
    bool Wait();
    // How long Wait sleeps for a frame due in `left` seconds: whole
    // milliseconds, at least 1, rounded up (never early); -1: until an event
    // (nothing due, or further off than a wait can count).
    static int WaitMilliseconds(double left);
    // One frame: the core steps the app (twice when a press and its release
    // came together), then the window is drawn if anything changed; false
    // when the run is over (quit asked, the host's prompt said yes, the pause
    // panel's back to the start).
    bool Step(App& app, DesktopHost* host);
    // Read the window's events into the next step's input (tests drive steps with it).
    InputFrame ReadInput();
    // Scripted runs: handle window events and show the last frame if it changed; false once the window was closed.
    bool Present(const App& app, const DesktopHost* host);
    // Draw the last frame and save the window's pixels to `path` as PNG; throws FrontendError naming the file.
    void SaveShot(const App& app, const DesktopHost* host, const std::string& path);

    // Seconds from `options.started` to the first presented frame; negative before it.
    double FirstPresentSeconds() const { return firstPresent_; }
    // The process's CPU seconds when the first frame was presented (benchmarks).
    double FirstPresentCpuSeconds() const { return firstPresentCpu_; }
    // Benchmarks: with TT_CPU_MARK_S=SECONDS, the seconds from
    // `options.started` and the process's CPU seconds when the window first
    // looked after that long (it wakes then); negative before.
    double MarkSeconds() const { return markSeconds_; }
    double MarkCpuSeconds() const { return markCpu_; }
    // Frames drawn and presented so far.
    long FramesDrawn() const { return framesDrawn_; }
    // The fit of the canvas into the window right now.
    Letterbox Box() const { return core_.Box(); }
    // F11 and Alt+Enter switch between a window and the whole screen.
    void ToggleFullscreen();
    bool Fullscreen() const;
    // The machine has a touch screen (SDL found a touch device).
    bool TouchScreen() const;
    // The window's size in screen points.
    WindowPlacement Placement() const;
    // Minimised or hidden: Run steps nothing and draws nothing until it shows again.
    bool Paused() const { return paused_; }

private:
    // Move window events into the core.
    void Pump();
    // Tell the core the window's size in points and in pixels.
    void MeasureSurface();
    void DrawAndPresent(const App& app, const DesktopHost* host, const std::string& shotPath = {});

    FrontendOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    FrontendCore core_;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // the window's place before fullscreen
    bool closed_ = false;
    bool paused_ = false;
    bool beatStarted_ = false;
    double firstPresent_ = -1;
    double firstPresentCpu_ = 0;
    long framesDrawn_ = 0;
    double markAfter_ = -1, markSeconds_ = -1, markCpu_ = -1;
};

}  // namespace eng
