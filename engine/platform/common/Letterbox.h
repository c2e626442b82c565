#pragma once
#include "engine/base/Math.h"

namespace eng {

// Window pixels at the window's edges that the canvas keeps clear of (a
// phone's notch and round corners); the bars and the backdrop run under them.
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

// The canvas fitted into a window: uniform scale, centred, bars on the
// longer side.
struct Letterbox {
    Vec2 canvas;          // the canvas's size in canvas pixels (the app's config says it)
    float scale = 0.5f;   // window pixels per canvas pixel
    float offsetX = 0;    // window pixels left of the canvas
    float offsetY = 0;    // window pixels above the canvas

    // The fit of `canvas` into a window of `w` x `h` pixels, inside `clear`
    // of its edges (ignored when nothing would be left between them).
    static Letterbox Fit(Vec2 canvas, int w, int h, Insets clear = {});
    // A window pixel as a canvas pixel (outside the canvas too).
    Vec2 ToCanvas(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
    // A canvas pixel as a window pixel.
    Vec2 ToWindow(Vec2 canvas) const { return {canvas.x * scale + offsetX, canvas.y * scale + offsetY}; }
};

// The largest size of width/height `aspect` that fits inside `room`, centred
// on the same point: a picture drawn in its art's proportion.
inline Vec2 FitAspect(Vec2 room, float aspect) {
    if (room.y <= 0 || aspect <= 0) return room;
    return room.x / room.y > aspect ? Vec2{room.y * aspect, room.y} : Vec2{room.x, room.x / aspect};
}

}  // namespace eng
