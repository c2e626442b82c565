#include "engine/platform/common/WindowSettings.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {
// What GetInt gives for a side not kept as a number.
constexpr int kNone = std::numeric_limits<int>::min();

// `v` within lo..hi; a screen smaller than the minimum still gets the minimum.
int Within(int v, int lo, int hi) { return std::max(lo, std::min(v, std::max(hi, lo))); }
}  // namespace

WindowPlacement WindowSettings::Restore(const KeyValueStore* settings, WindowPlacement fallback, int screenWidth,
                                        int screenHeight) {
    WindowPlacement p = fallback;
    if (settings) {
        // A side is taken only with the other: half a size is no size, and
        // a side that holds a text is none either.
        const int width = settings->GetInt(kWidthKey, kNone), height = settings->GetInt(kHeightKey, kNone);
        if (width != kNone && height != kNone) {
            p.width = width;
            p.height = height;
        } else if (settings->HasKey(kWidthKey) && settings->HasKey(kHeightKey)) {
            Log::Write("settings: the window's size kept is not two numbers; opening at " + std::to_string(p.width) +
                       " x " + std::to_string(p.height));
        }
        p.fullscreen = settings->GetInt(kFullscreenKey) == 1;
    }
    // Unknown screen (0 or less): keep what we have, above the minimum.
    if (screenWidth <= 0 || screenHeight <= 0) screenWidth = screenHeight = 1 << 16;
    p.width = Within(p.width, kMinWidth, screenWidth);
    p.height = Within(p.height, kMinHeight, screenHeight);
    return p;
}

void WindowSettings::KeepSize(KeyValueStore& settings, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (settings.GetInt(kWidthKey, -1) != width) settings.SetInt(kWidthKey, width);
    if (settings.GetInt(kHeightKey, -1) != height) settings.SetInt(kHeightKey, height);
}

void WindowSettings::KeepFullscreen(KeyValueStore& settings, bool fullscreen) {
    if (settings.GetInt(kFullscreenKey, -1) != int(fullscreen)) settings.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace eng
