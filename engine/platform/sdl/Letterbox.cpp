#include "engine/platform/sdl/Letterbox.h"

#include <algorithm>

namespace eng {

Letterbox Letterbox::Fit(int w, int h) {
    Letterbox b;
    // A minimised window reports 0: keep a usable scale rather than divide by it later.
    if (w <= 0 || h <= 0) return b;
    b.scale = std::min(float(w) / kCanvasW, float(h) / kCanvasH);
    b.offsetX = (float(w) - kCanvasW * b.scale) / 2;
    b.offsetY = (float(h) - kCanvasH * b.scale) / 2;
    return b;
}

}  // namespace eng
