/*
 * Checks how a stretched picture is cut into at most nine pieces, each a source rectangle in the
 * raster and a target rectangle. SliceRasterSize gives the raster's size for an art size and
 * border scale, and NineSlice must get that same size and scale, since its source rectangles count
 * raster pixels, not art pixels. One test compares exact pieces for hand-worked cases; the other
 * sweeps sizes and scales and checks only what must hold for them all.
 */
#include "engine/platform/common/NineSlice.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

// The same eight numbers as a SlicePiece, in the order Show prints them: the source rectangle
// first, then the target.
struct Piece {
    float srcX, srcY, srcW, srcH, x, y, w, h;
};

std::string Show(const SlicePiece& p) {
    return "src " + std::to_string(p.srcX) + "," + std::to_string(p.srcY) + " " + std::to_string(p.srcW) + "x" +
           std::to_string(p.srcH) + " dst " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.w) +
           "x" + std::to_string(p.h);
}

// The pieces in order (rows top to bottom, each left to right), with the
// seams and the raster's spans a player's eye would check.
TEST(NineSlice, CutsThePictureIntoItsPieces) {
    // The slice borders are in art pixels, the first and third being the side borders. With art
    // 100 x 60 at borderScale 2 the raster is 200 x 120, so a 20 x 10 corner reads 40 x 20 raster
    // pixels and is drawn 40 x 20.
    struct Case {
        const char* what;
        Vec2 art, borderScale;
        Edges slice;
        Vec2 topLeft, size;
        // The share of the width shown, from the left. At 0.5 a 300 wide rect ends at 150: the
        // middle column, starting at 20, keeps 130 of its 260 and 30 of its 60 source pixels, and
        // the right column is gone.
        float fill;
        // Empty columns and rows are left out, so the list can be shorter than nine. Borders of 40
        // + 40 in a rect 40 wide halve all four, top and bottom too (20 becomes 10), and six
        // pieces remain.
        std::vector<Piece> pieces;
    } cases[] = {
        {"ordinary: corners kept, edges and middle stretched", {100, 60}, {1, 1}, {20, 10, 20, 10}, {0, 0}, {300, 100}, 1,
         {{0, 0, 20, 10, 0, 0, 20, 10}, {20, 0, 60, 10, 20, 0, 260, 10}, {80, 0, 20, 10, 280, 0, 20, 10},
          {0, 10, 20, 40, 0, 10, 20, 80}, {20, 10, 60, 40, 20, 10, 260, 80}, {80, 10, 20, 40, 280, 10, 20, 80},
          {0, 50, 20, 10, 0, 90, 20, 10}, {20, 50, 60, 10, 20, 90, 260, 10}, {80, 50, 20, 10, 280, 90, 20, 10}}},
        {"corners drawn at the rect's scale, the raster made at it", {100, 60}, {2, 2}, {20, 10, 20, 10}, {0, 0}, {300, 100}, 1,
         {{0, 0, 40, 20, 0, 0, 40, 20}, {40, 0, 120, 20, 40, 0, 220, 20}, {160, 0, 40, 20, 260, 0, 40, 20},
          {0, 20, 40, 80, 0, 20, 40, 60}, {40, 20, 120, 80, 40, 20, 220, 60}, {160, 20, 40, 80, 260, 20, 40, 60},
          {0, 100, 40, 20, 0, 80, 40, 20}, {40, 100, 120, 20, 40, 80, 220, 20}, {160, 100, 40, 20, 260, 80, 40, 20}}},
        {"borders wider than the rect: all four shrink alike, the middle column goes", {100, 60}, {1, 1},
         {40, 20, 40, 20}, {0, 0}, {40, 60}, 1,
         {{0, 0, 40, 20, 0, 0, 20, 10}, {60, 0, 40, 20, 20, 0, 20, 10},
          {0, 20, 40, 20, 0, 10, 20, 40}, {60, 20, 40, 20, 20, 10, 20, 40},
          {0, 40, 40, 20, 0, 50, 20, 10}, {60, 40, 40, 20, 20, 50, 20, 10}}},
        {"zero borders: the whole picture stretched", {100, 60}, {1, 1}, {0, 0, 0, 0}, {5, 5}, {50, 40}, 1,
         {{0, 0, 100, 60, 5, 5, 50, 40}}},
        {"only side borders: a bar", {64, 16}, {1, 1}, {8, 0, 8, 0}, {0, 0}, {200, 16}, 1,
         {{0, 0, 8, 16, 0, 0, 8, 16}, {8, 0, 48, 16, 8, 0, 184, 16}, {56, 0, 8, 16, 192, 0, 8, 16}}},
        {"odd sizes: seams on whole pixels, the raster's spans meet", {32, 32}, {1.5f, 1.5f}, {7, 7, 7, 7}, {10.4f, 5.6f},
         {101.3f, 47.7f}, 1,
         {{0, 0, 11, 11, 10, 6, 11, 10}, {11, 0, 27, 11, 21, 6, 80, 10}, {38, 0, 10, 11, 101, 6, 11, 10},
          {0, 11, 11, 27, 10, 16, 11, 27}, {11, 11, 27, 27, 21, 16, 80, 27}, {38, 11, 10, 27, 101, 16, 11, 27},
          {0, 38, 11, 10, 10, 43, 11, 10}, {11, 38, 27, 10, 21, 43, 80, 10}, {38, 38, 10, 10, 101, 43, 11, 10}}},
        {"a fill cuts from the right, the cut piece's art with it", {100, 60}, {1, 1}, {20, 10, 20, 10}, {0, 0}, {300, 100}, 0.5f,
         {{0, 0, 20, 10, 0, 0, 20, 10}, {20, 0, 30, 10, 20, 0, 130, 10},
          {0, 10, 20, 40, 0, 10, 20, 80}, {20, 10, 30, 40, 20, 10, 130, 80},
          {0, 50, 20, 10, 0, 90, 20, 10}, {20, 50, 30, 10, 20, 90, 130, 10}}},
        {"borders as wide as the art: the middle stretches the seam's pixel, no hole", {100, 60}, {1, 1}, {60, 0, 60, 0},
         {0, 0}, {300, 60}, 1,
         {{0, 0, 50, 60, 0, 0, 60, 60}, {49, 0, 1, 60, 60, 0, 180, 60}, {50, 0, 50, 60, 240, 0, 60, 60}}},
        {"nothing to fill", {100, 60}, {1, 1}, {20, 10, 20, 10}, {0, 0}, {300, 100}, 0, {}},
        {"no art size", {0, 60}, {1, 1}, {20, 10, 20, 10}, {0, 0}, {300, 100}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 raster = SliceRasterSize(c.art, c.borderScale);
        const SlicedPieces got = NineSlice(c.art, raster, c.slice, c.borderScale, c.topLeft, c.size, c.fill);
        // The count must match before the loop, which indexes the expected list by it; a longer
        // result would read past that list's end.
        ASSERT_EQ(got.count, int(c.pieces.size()));
        for (int i = 0; i < got.count; ++i) {
            const Piece& e = c.pieces[size_t(i)];
            const SlicePiece want{e.srcX, e.srcY, e.srcW, e.srcH, e.x, e.y, e.w, e.h};
            const SlicePiece& p = got.pieces[size_t(i)];
            // One check for all eight numbers, so a failure prints both rectangles whole. The
            // tolerance is for float arithmetic on scaled borders.
            EXPECT_TRUE(std::abs(p.srcX - want.srcX) < 1e-3 && std::abs(p.srcY - want.srcY) < 1e-3 &&
                        std::abs(p.srcW - want.srcW) < 1e-3 && std::abs(p.srcH - want.srcH) < 1e-3 &&
                        std::abs(p.x - want.x) < 1e-3 && std::abs(p.y - want.y) < 1e-3 && std::abs(p.w - want.w) < 1e-3 &&
                        std::abs(p.h - want.h) < 1e-3)
                << "piece " << i << ": " << Show(p) << ", wanted " << Show(want);
        }
    }
}

// Whatever the sizes, the pieces cover the rect on whole pixels with no
// overlap and no gap, and never read outside the raster.
TEST(NineSlice, TilesTheRectAndStaysInTheRaster) {
    for (float w : {0.6f, 3.0f, 17.5f, 99.0f, 640.25f})
        for (float h : {0.6f, 9.0f, 33.3f, 300.0f})
            for (float k : {0.25f, 1.0f, 1.7f}) {
                // A fractional corner makes the rounding matter, and the four unequal borders
                // below would show a mix-up of sides that the symmetric ones above cannot.
                const Vec2 art{96, 48}, scale{k, k}, at{3.3f, 7.5f};
                const Vec2 raster = SliceRasterSize(art, scale);
                const SlicedPieces got = NineSlice(art, raster, {30, 12, 18, 20}, scale, at, {w, h}, 1);
                float area = 0;
                for (const SlicePiece& p : got) {
                    area += p.w * p.h;
                    EXPECT_GE(p.srcX, 0);
                    EXPECT_GE(p.srcY, 0);
                    // A source thinner than a pixel would leave nothing to stretch, so even a
                    // squeezed piece reads at least one.
                    EXPECT_GE(p.srcW, 1);
                    EXPECT_GE(p.srcH, 1);
                    EXPECT_LE(p.srcX + p.srcW, raster.x);
                    EXPECT_LE(p.srcY + p.srcH, raster.y);
                    EXPECT_EQ(p.x, std::round(p.x));
                    EXPECT_EQ(p.y, std::round(p.y));
                }
                // Both edges are rounded, not the size. A width of 0.6 from 3.3 runs from 3 to 4
                // and covers one pixel, while a height of 0.6 from 7.5 rounds to 8 at both ends,
                // so the area is 0.
                const float whole = (std::round(at.x + w) - std::round(at.x)) * (std::round(at.y + h) - std::round(at.y));
                // A gap between pieces makes the sum too small, an overlap makes it too large.
                EXPECT_FLOAT_EQ(area, whole) << w << "x" << h << " at " << k;
            }
}

}  // namespace
}  // namespace eng
