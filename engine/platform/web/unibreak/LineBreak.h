#pragma once
#include <cstddef>
#include <cstdint>

namespace eng::unibreak {

// What may follow each character (the values libunibreak uses).
constexpr char kMustBreak = 0, kAllowBreak = 1, kNoBreak = 2;

// Line-break opportunities after each of `len` code points of Chinese text
// by the Unicode line-breaking rules (the pair-table method): brks[i] says
// what may come after s[i]; the last one is kMustBreak. The classes and the
// table are Debian's libunibreak's (LineBreakData.inc, made from it by
// tools/make_linebreak_table.cpp), so this breaks where that library does;
// the browser build uses it in the library's place, and a test holds the two
// to the same answers.
void SetLinebreaks(const uint32_t* s, size_t len, char* brks);

}  // namespace eng::unibreak
