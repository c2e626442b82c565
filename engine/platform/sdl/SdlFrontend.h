#pragma once
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/platform/sdl/DesktopHost.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace eng {

// How the desktop window is set up.
struct FrontendOptions {
    std::string assetsDir;                  // sprites.json and the pictures it names
    std::string fontFile;                   // empty: $TT_FONT, else a CJK font from fontconfig
    int width = 540, height = 960;          // window size in screen points
    std::string title = "Tomato Table";
    std::string iconFile;                   // an SVG for the window's icon; empty: none
    std::string renderer;                   // empty: chosen for the machine; "software"; an SDL driver name
    // When the program started, for the time to the first presented frame.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Every picture the catalogue names is on disk, else one FrontendError naming
// the first missing one: a missing picture is a message at start-up, not a
// hole in play.
void CheckPictures(const SpriteCatalogue& sprites);

// The desktop window: reads mouse, touch and keys into the game's input,
// steps the app in real time and draws its draw list only when it changed.
class SdlFrontend {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    // Open the window; throws FrontendError (no display, no font, a sprite without its picture file).
    explicit SdlFrontend(const FrontendOptions& options);
    ~SdlFrontend();
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    // Play `app` until it quits, the window is closed or the player leaves through the host's prompt.
    void Run(App& app, DesktopHost* host);
    // Read the window's events into the next frame's input (Run does this every frame).
    InputFrame ReadInput();
    // Scripted runs: handle window events and show the last frame if it changed; false once the window was closed.
    bool Present(const App& app, const DesktopHost* host);
    // Draw the last frame and save the window's pixels to `path` as PNG; throws FrontendError naming the file.
    void SaveShot(const App& app, const DesktopHost* host, const std::string& path);

    // Seconds from `options.started` to the first presented frame; negative before it.
    double FirstPresentSeconds() const { return firstPresent_; }
    // Frames drawn and presented so far.
    long FramesDrawn() const { return framesDrawn_; }
    // The fit of the canvas into the window right now.
    Letterbox Box() const { return renderer_->Box(); }
    // F11 and Alt+Enter switch between a window and the whole screen.
    void ToggleFullscreen();
    bool Fullscreen() const;
    // Minimised or hidden: Run steps nothing and draws nothing until it shows again.
    bool Paused() const { return paused_; }

private:
    struct PointerEvent {
        enum Type { Move, Down, Up } type;
        Vec2 window;  // renderer output pixels
    };
    // Move window events into the pointer queue and key list.
    void Pump();
    // This frame's input: queued pointer events up to the second press or release.
    InputFrame NextInput();
    void DrawAndPresent(const App& app, const DesktopHost* host, const std::string& shotPath = {});
    Vec2 FromWindowPoints(float x, float y) const;

    FrontendOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::deque<PointerEvent> pointerQueue_;
    std::vector<Key> keys_;
    Vec2 pointerWindow_;
    bool held_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool closed_ = false;
    bool paused_ = false;
    bool dirty_ = true;
    bool forceRedraw_ = false;
    std::vector<DrawItem> lastOverlay_;
    double firstPresent_ = -1;
    long framesDrawn_ = 0;
};

}  // namespace eng
