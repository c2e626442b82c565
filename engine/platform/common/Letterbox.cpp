#include "engine/platform/common/Letterbox.h"

#include <algorithm>

namespace eng {

Letterbox Letterbox::Fit(Vec2 canvas, int w, int h) {
    Letterbox b;
    b.canvas = canvas;
    // A minimised window reports 0: keep a usable scale rather than divide by it later.
    if (w <= 0 || h <= 0 || canvas.x <= 0 || canvas.y <= 0) return b;
    b.scale = std::min(float(w) / canvas.x, float(h) / canvas.y);
    b.offsetX = (float(w) - canvas.x * b.scale) / 2;
    b.offsetY = (float(h) - canvas.y * b.scale) / 2;
    return b;
}

}  // namespace eng
