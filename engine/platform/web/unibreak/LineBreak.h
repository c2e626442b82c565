#pragma once
#include <string_view>
#include <vector>

namespace eng::unibreak {

// The page's line breaking and grapheme clusters, our own implementation of
// the Unicode rules (line breaking with the number tailoring the rules'
// conformance file uses; extended grapheme clusters) on the Unicode data of
// Debian's unicode-data (LineBreakData.inc, written by
// tools/make_linebreak_table.py). The page cannot link the library the
// desktop breaks with; a native test holds this to Unicode's conformance
// files and to the desktop's answers on the game's texts.

// For each k in 0..s.size(): may a line break before s[k]? Never before the
// first, always after the last.
std::vector<bool> LineBreaksBefore(std::u32string_view s);

// For each k in 0..s.size(): does a grapheme cluster start at s[k] (the
// end counts as one)? A cut between characters only ever falls there.
std::vector<bool> ClusterStarts(std::u32string_view s);

}  // namespace eng::unibreak
