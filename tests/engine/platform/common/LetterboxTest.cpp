#include "engine/platform/common/Letterbox.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Letterbox, FitsTheCanvasIntoWindowsOfEveryShape) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
        Vec2 canvas{1080, 1920};
    } cases[] = {
        {540, 960, 0.5f, 0, 0},        // the default window: exact fit
        {1080, 1920, 1, 0, 0},
        {1000, 960, 0.5f, 230, 0},     // wide: bars left and right
        {540, 1200, 0.5f, 0, 120},     // tall: bars above and below
        {1920, 1080, 0.5625f, 656.25f, 0},
        {0, 0, 0.5f, 0, 0},            // minimised: still a usable scale
        {1000, 960, 1.25f, 0, 105, {800, 600}},  // another app's landscape canvas
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::Fit(c.canvas, c.w, c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.offsetY, c.offsetY) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, KeepsClearOfTheInsetsAndCentresInWhatIsLeft) {
    struct Case {
        const char* what;
        int w, h;
        Insets clear;
        float scale, offsetX, offsetY;
    } cases[] = {
        // A phone's 1170 x 2532 with a notch above and a home bar below:
        // the room is 1170 x 2298, still as wide as the canvas wants.
        {"notch and home bar", 1170, 2532, {141, 0, 93, 0}, 1170.f / 1080, 0, 141 + (2298 - 1920 * 1170.f / 1080) / 2},
        // Turned, the notch is at the left: the room starts past it.
        {"notch at the side", 2532, 1170, {0, 0, 63, 141}, 1107.f / 1920, 141 + (2532 - 141 - 1080 * 1107.f / 1920) / 2, 0},
        {"insets wider than the window are ignored", 540, 960, {0, 300, 0, 300}, 0.5f, 0, 0},
        {"negative insets are ignored", 540, 960, {-10, 0, 0, 0}, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::Fit({1080, 1920}, c.w, c.h, c.clear);
        EXPECT_FLOAT_EQ(b.scale, c.scale) << c.what;
        EXPECT_FLOAT_EQ(b.offsetX, c.offsetX) << c.what;
        EXPECT_FLOAT_EQ(b.offsetY, c.offsetY) << c.what;
    }
}

TEST(Letterbox, MapsWindowPixelsToCanvasPixelsAndBack) {
    const Letterbox b = Letterbox::Fit({1080, 1920}, 1000, 960);
    struct Case {
        Vec2 window, canvas;
    } cases[] = {
        {{230, 0}, {0, 0}},           // top-left corner of the canvas
        {{500, 480}, {540, 960}},     // centre
        {{770, 960}, {1080, 1920}},   // bottom-right corner
        {{0, 480}, {-460, 960}},      // in the left bar: off the canvas, not clamped
    };
    for (const Case& c : cases) {
        const Vec2 canvas = b.ToCanvas(c.window);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3) << c.window.x << "," << c.window.y;
        const Vec2 back = b.ToWindow(canvas);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
        EXPECT_NEAR(back.y, c.window.y, 1e-3);
    }
}

}  // namespace
}  // namespace eng
