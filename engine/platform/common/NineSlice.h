#pragma once
#include <array>

#include "engine/base/Math.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/render/DrawList.h"

namespace eng {

// A sliced picture (`Image.slice`) drawn as nine pieces: the corners as they
// are, the edges stretched along themselves, the middle both ways. Every
// window front end cuts it the same way, so a card looks the same in all.

// One piece: where it comes from in the picture's raster and where it goes,
// in window pixels.
struct SlicePiece {
    float srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // whole raster pixels
    float x = 0, y = 0, w = 0, h = 0;              // window pixels
    bool operator==(const SlicePiece&) const = default;
};

struct SlicedPieces {
    std::array<SlicePiece, 9> pieces{};
    int count = 0;
    const SlicePiece* begin() const { return pieces.data(); }
    const SlicePiece* end() const { return pieces.data() + count; }
};

// The size to rasterise art of `art` pixels at so that its corners come out
// at `borderScale` window pixels per art pixel (at least one pixel a side).
Vec2 SliceRasterSize(Vec2 art, Vec2 borderScale);

// The pieces of art of `art` pixels, rasterised at `raster` pixels, with
// borders `slice` (art pixels), drawn in the window rect at `topLeft` of
// `size` with its borders at `borderScale` window pixels per art pixel, cut
// from the right at `fill` (0..1).
// - In the raster, opposite borders that would overlap shrink together.
// - In the window, a rect smaller than its borders shrinks all four alike,
//   so the corners keep their shape.
// - Seams lie on whole window pixels, so neighbouring pieces neither overlap
//   nor leave a gap; a piece with no room in the window is left out, and
//   one that borders as wide as the picture leave no art stretches the
//   pixel at their seam.
// - A fill cuts the pieces from the right (on a whole pixel), as it cuts a
//   whole picture.
// A rotation is the caller's: every piece turns about the rect's centre.
SlicedPieces NineSlice(Vec2 art, Vec2 raster, const Edges& slice, Vec2 borderScale, Vec2 topLeft, Vec2 size, float fill);

// The same for a sliced image of the draw list in a window fitted by `box`:
// its borders at the rect's scale (`sliceScale`) in window pixels.
Vec2 SliceRasterSize(const DrawItem& d, const Letterbox& box, Vec2 art);
SlicedPieces NineSlice(const DrawItem& d, const Letterbox& box, Vec2 art, Vec2 raster);

}  // namespace eng
