/*
 * Checks how a window's size and fullscreen flag are kept in a store and restored within the
 * screen. The table test writes the keys directly, so it can hold values out of range, while the
 * last test writes through the Keep functions and reads back through Restore.
 */
#include "engine/platform/common/WindowSettings.h"

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"

namespace eng {
namespace {

using WS = WindowSettings;

TEST(WindowSettings, RestoresTheKeptWindowWithinTheScreen) {
    const WindowPlacement fallback{540, 960, false};
    const struct {
        const char* what;
        // A -1 leaves the key out of the store, so the negative case has to use another number,
        // -50.
        int width, height, fullscreen;  // -1: not kept
        int screenW, screenH;
        WindowPlacement want;
    } cases[] = {
        {"nothing kept", -1, -1, -1, 1920, 1080, {540, 960, false}},
        {"a kept size", 600, 800, -1, 1920, 1080, {600, 800, false}},
        {"half a size is none", 600, -1, -1, 1920, 1080, {540, 960, false}},
        {"larger than the screen", 3000, 2500, -1, 1920, 1080, {1920, 1080, false}},
        {"taller only", 500, 2000, -1, 1920, 1080, {500, 1080, false}},
        {"tiny", 10, 20, -1, 1920, 1080, {WS::kMinWidth, WS::kMinHeight, false}},
        {"zero and negative", 0, -50, -1, 1920, 1080, {WS::kMinWidth, WS::kMinHeight, false}},
        {"the default on a low screen", -1, -1, -1, 1366, 768, {540, 768, false}},
        {"a screen below the minimum", 600, 800, -1, 100, 200, {WS::kMinWidth, WS::kMinHeight, false}},
        {"an unknown screen", 2000, 3000, -1, 0, 0, {2000, 3000, false}},
        {"fullscreen kept", 600, 800, 1, 1920, 1080, {600, 800, true}},
        {"fullscreen off", 600, 800, 0, 1920, 1080, {600, 800, false}},
        {"a damaged flag", 600, 800, 7, 1920, 1080, {600, 800, false}},
    };
    // Each side is limited separately: 500 x 2000 on a 1920 x 1080 screen becomes 500 x 1080. The
    // minimum wins over a smaller screen, and a screen of 0 x 0 sets no upper limit.
    for (const auto& c : cases) {
        MemoryStore s;
        if (c.width != -1) s.SetInt(WS::kWidthKey, c.width);
        if (c.height != -1) s.SetInt(WS::kHeightKey, c.height);
        if (c.fullscreen != -1) s.SetInt(WS::kFullscreenKey, c.fullscreen);
        const WindowPlacement got = WS::Restore(&s, fallback, c.screenW, c.screenH);
        EXPECT_EQ(got, c.want) << c.what << ": got " << got.width << " x " << got.height << (got.fullscreen ? " full" : "");
    }
    // No settings (a scripted run): the fallback, within the screen.
    EXPECT_EQ(WS::Restore(nullptr, fallback, 1920, 1080), fallback);
    EXPECT_EQ(WS::Restore(nullptr, fallback, 1024, 600), (WindowPlacement{540, 600, false}));
}

TEST(WindowSettings, WhatIsKeptComesBackAndNothingElseIsTouched) {
    MemoryStore s;
    s.SetInt("soundOff", 1);
    WS::KeepSize(s, 700, 900);
    WS::KeepFullscreen(s, true);
    // The empty fallback does not hold 700 x 900, so these values can only come from the store.
    EXPECT_EQ(WS::Restore(&s, {}, 1920, 1080), (WindowPlacement{700, 900, true}));
    // A size SDL reports while the window has none yet is not kept.
    WS::KeepSize(s, 0, 0);
    WS::KeepFullscreen(s, false);
    EXPECT_EQ(WS::Restore(&s, {}, 1920, 1080), (WindowPlacement{700, 900, false}));
    EXPECT_EQ(s.GetInt("soundOff"), 1);
    // The four keys are soundOff, width, height and fullscreen; repeated writes replace values and
    // add no keys.
    EXPECT_EQ(s.All().size(), 4u);
}

}  // namespace
}  // namespace eng
