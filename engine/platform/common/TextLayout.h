#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/render/DrawList.h"

namespace eng {

// Text layout shared by the front ends. It knows no font: a front end
// passes in how wide a string is drawn.
using MeasureFn = std::function<int(const std::string&)>;

// The UTF-8 code points of `s` as byte ranges; a broken byte counts as one
// character so nothing is lost or read past the end.
std::vector<std::string> SplitCodePoints(const std::string& s);

// Wrap `text` into lines no wider than `maxWidth` as `measure` counts width.
// Explicit line breaks ("\n") are kept. Lines break where the Unicode
// line-breaking rules allow (between Chinese characters, at spaces between
// words, never before closing punctuation, "～" or "……"); a word wider than
// a line is cut between characters where it stops fitting. Spaces at a
// break are dropped. A last line of a single character (punctuation aside)
// takes a unit from the line before when that line keeps two code points or
// more and the new last line fits.
// The cost is linear in the text's length (times the log of a line's
// length), whatever the words: each line is found by measuring strings at
// most twice its own length.
std::vector<std::string> WrapText(const std::string& text, int maxWidth, const MeasureFn& measure);

// A wrapped text and what it takes to wrap it again after a change at its
// end without laying out the lines the change cannot move.
struct WrappedText {
    std::vector<std::string> lines;
    struct Cut {
        size_t start = 0;                         // the line's first byte in the text
        size_t reach = std::string::npos;         // the bytes before this decided its end (npos: the paragraph's end)
        size_t paragraphEnd = std::string::npos;  // the "\n" ending its paragraph (npos: the last paragraph)
        bool opensParagraph = false;
        bool took = false;  // the last line's company rule moved its start back
    };
    std::vector<Cut> cuts;  // one a line
};

// `wrapped`, the lines of a text that shares its first `unchanged` bytes
// with `text` (at the same width and measure), made the lines of `text`:
// what WrapText(text) gives. The lines whose cuts read only unchanged
// bytes stay; the rest is laid out again, so typing a character at the end
// costs about a line's layout whatever the text before it. An empty
// `wrapped` (or `unchanged` 0) lays out the whole text. Returns how many
// of the first lines stayed.
size_t Rewrap(WrappedText& wrapped, size_t unchanged, const std::string& text, int maxWidth, const MeasureFn& measure);

// The largest font size from `size` down to `minSize` at which the block
// that `blockSize(px)` measures fits `room` (a bisection: blocks grow with
// the size); `minSize` when none does.
int FitFontSize(int size, int minSize, Vec2 room, const std::function<Vec2(int px)>& blockSize);

// Where a text of the draw list goes in the window, the same for every
// front end: its size in window pixels, and the room inside its padding,
// where it is wrapped and aligned.
struct TextRoom {
    int px = 1;               // the size asked for
    int minPx = 1;            // shrinkToFit lowers the size no further
    bool shrink = false;      // shrinkToFit
    int wrap = 1;             // lines wrap at this width
    int height = 1;           // the room's height in whole pixels (what shrinkToFit fits)
    float left = 0, top = 0;  // the room's top left
    float w = 1, h = 1;       // the room's size (at least one pixel each way)
    Vec2 pivot;               // the rect's centre: a turned text turns about it
};
TextRoom TextRoomOf(const DrawItem& d, const Letterbox& box);

// The size to draw at: the one asked for, or with shrinkToFit the largest
// down to minPx at which `blockSize(px)` (the wrapped block at that size)
// fits the room.
int TextSizeIn(const TextRoom& room, const std::function<Vec2(int px)>& blockSize);

// The top left of a block of `blockW` x `blockH` aligned in the room by the
// nine anchors, on whole pixels (glyphs stay sharp).
Vec2 PlaceBlock(const TextRoom& room, TextAlign align, float blockW, float blockH);

// Where a line of `lineW` starts in a block of `blockW`, as `align` puts it.
int LineOffset(TextAlign align, int blockW, int lineW);

}  // namespace eng
