#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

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

// The largest font size from `size` down to `minSize` at which the block
// that `blockSize(px)` measures fits `room` (a bisection: blocks grow with
// the size); `minSize` when none does.
int FitFontSize(int size, int minSize, Vec2 room, const std::function<Vec2(int px)>& blockSize);

}  // namespace eng
