#include "engine/platform/common/Letterbox.h"

#include <algorithm>

namespace eng {

Letterbox Letterbox::Fit(Vec2 canvas, int w, int h, Insets clear) {
    Letterbox b;
    b.canvas = canvas;
    // A minimised window reports 0: keep a usable scale rather than divide by it later.
    if (w <= 0 || h <= 0 || canvas.x <= 0 || canvas.y <= 0) return b;
    float roomW = float(w) - clear.left - clear.right, roomH = float(h) - clear.top - clear.bottom;
    if (roomW < 1 || roomH < 1 || clear.left < 0 || clear.right < 0 || clear.top < 0 || clear.bottom < 0)
        clear = {}, roomW = float(w), roomH = float(h);
    b.scale = std::min(roomW / canvas.x, roomH / canvas.y);
    b.offsetX = clear.left + (roomW - canvas.x * b.scale) / 2;
    b.offsetY = clear.top + (roomH - canvas.y * b.scale) / 2;
    return b;
}

}  // namespace eng
