#include "engine/platform/common/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// [a, b) of a raster `room` pixels long on whole pixels, at least one: neighbouring
// pieces share their seam pixel for pixel and none reaches past the raster.
void WholeSpan(float a, float b, float room, float& start, float& length) {
    long s = std::lround(a), e = std::lround(b);
    const long n = std::max(1L, std::lround(room));
    e = std::min(e, n);
    if (e - s < 1) s = std::max(0L, e - 1), e = s + 1;
    start = float(s), length = float(e - s);
}
}  // namespace

Vec2 SliceRasterSize(Vec2 art, Vec2 borderScale) {
    return {float(std::max(1L, std::lround(art.x * borderScale.x))), float(std::max(1L, std::lround(art.y * borderScale.y)))};
}

SlicedPieces NineSlice(Vec2 art, Vec2 raster, const Edges& slice, Vec2 borderScale, Vec2 topLeft, Vec2 size, float fill) {
    SlicedPieces out;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (art.x <= 0 || art.y <= 0 || raster.x <= 0 || raster.y <= 0 || size.x <= 0 || size.y <= 0 || fill <= 0) return out;
    // Borders in the raster: opposite ones shrink together when they would overlap.
    auto clampPair = [](float& a, float& b, float room) {
        if (a + b > room && a + b > 0) {
            const float f = room / (a + b);
            a *= f, b *= f;
        }
    };
    const float left = std::max(0.0f, slice.left), right = std::max(0.0f, slice.right);
    const float top = std::max(0.0f, slice.top), bottom = std::max(0.0f, slice.bottom);
    float sl = left * raster.x / art.x, sr = right * raster.x / art.x;
    float st = top * raster.y / art.y, sb = bottom * raster.y / art.y;
    clampPair(sl, sr, raster.x);
    clampPair(st, sb, raster.y);
    // In the window, a rect smaller than its borders shrinks all four alike.
    const float w = size.x, h = size.y;
    float dl = left * borderScale.x, dr = right * borderScale.x, dt = top * borderScale.y, db = bottom * borderScale.y;
    const float fit = std::min({1.0f, dl + dr > 0 ? w / (dl + dr) : 1.0f, dt + db > 0 ? h / (dt + db) : 1.0f});
    dl *= fit, dr *= fit, dt *= fit, db *= fit;
    const float x0 = topLeft.x, y0 = topLeft.y;
    const float xs[4] = {std::round(x0), std::round(x0 + dl), std::round(x0 + w - dr), std::round(x0 + w)};
    const float ys[4] = {std::round(y0), std::round(y0 + dt), std::round(y0 + h - db), std::round(y0 + h)};
    const float us[4] = {0, sl, raster.x - sr, raster.x};
    const float vs[4] = {0, st, raster.y - sb, raster.y};
    const float fillRight = std::round(x0 + w * fill);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float a = xs[col], b = xs[col + 1], u0 = us[col], u1 = us[col + 1];
            const float c = ys[row], d = ys[row + 1], v0 = vs[row], v1 = vs[row + 1];
            // A piece with no room in the window is left out; one whose borders leave it no art
            // (borders as wide as the picture) stretches the seam's pixel, so the rect has no hole.
            if (b <= a || d <= c || a >= fillRight) continue;
            if (b > fillRight) {
                u1 = u0 + (u1 - u0) * (fillRight - a) / (b - a);
                b = fillRight;
            }
            SlicePiece& p = out.pieces[size_t(out.count++)];
            WholeSpan(u0, u1, raster.x, p.srcX, p.srcW);
            WholeSpan(v0, v1, raster.y, p.srcY, p.srcH);
            p.x = a, p.y = c, p.w = b - a, p.h = d - c;
        }
    return out;
}

namespace {
Vec2 BorderScale(const DrawItem& d, const Letterbox& box) { return {d.sliceScale.x * box.scale, d.sliceScale.y * box.scale}; }
}  // namespace

Vec2 SliceRasterSize(const DrawItem& d, const Letterbox& box, Vec2 art) { return SliceRasterSize(art, BorderScale(d, box)); }

SlicedPieces NineSlice(const DrawItem& d, const Letterbox& box, Vec2 art, Vec2 raster) {
    const Vec2 size{d.size.x * box.scale, d.size.y * box.scale};
    const Vec2 c = box.ToWindow(d.center);
    return NineSlice(art, raster, d.slice, BorderScale(d, box), {c.x - size.x / 2, c.y - size.y / 2}, size, d.fill);
}

}  // namespace eng
