#pragma once
#include <string>

namespace eng {

class KeyValueStore;

// The window's size (in screen points) and whether it fills the screen.
struct WindowPlacement {
    int width = 540, height = 960;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The window is remembered in the player's settings store (settings.txt
// beside the game's store; no ending wipes it), so the next start opens it
// as it was left. The size kept is the windowed one: fullscreen only sets
// the flag, so leaving it at the next start gives the old size back.
struct WindowSettings {
    static constexpr const char* kWidthKey = "windowWidth";
    static constexpr const char* kHeightKey = "windowHeight";
    static constexpr const char* kFullscreenKey = "fullscreen";
    // The smallest window the canvas is still usable in (a quarter of the default).
    static constexpr int kMinWidth = 135, kMinHeight = 240;

    // What to open: the remembered size, else `fallback`'s, with each side
    // brought within the minimum and the screen's usable `screenWidth` x
    // `screenHeight` (a size kept on a bigger screen, or a damaged value,
    // never opens a window the player cannot reach); fullscreen as kept.
    // `settings` may be null (scripted runs remember nothing).
    static WindowPlacement Restore(const KeyValueStore* settings, WindowPlacement fallback, int screenWidth,
                                   int screenHeight);
    // Keep the windowed size / the fullscreen flag.
    static void KeepSize(KeyValueStore& settings, int width, int height);
    static void KeepFullscreen(KeyValueStore& settings, bool fullscreen);
};

}  // namespace eng
