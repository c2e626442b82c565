#pragma once
#include <string_view>
#include <vector>

namespace eng {

// Where a paragraph may break into lines and where its characters (grapheme
// clusters: a letter and its marks, a flag, an emoji sequence) start, the
// one seam between the shared text layout and a line breaker. The desktop
// and headless builds answer with ICU (engine/platform/icu); the page, which
// cannot link it, with our own implementation of the same rules
// (engine/platform/web/unibreak). Exactly one of the two is linked.
// A new front end supplies FindTextBreaks; it is called from any thread.
struct TextBreaks {
    // s.size() + 1 entries: lineBreak[k] says a line may start at s[k]
    // (never at 0, always at the end); clusterStart[k] that a character
    // starts there (always at 0 and at the end).
    std::vector<bool> lineBreak;
    std::vector<bool> clusterStart;
};

// The breaks of `s` (code points; no "\n" inside, though other hard breaks
// count as places to break) for text in `language` (a BCP 47 tag, "zh").
TextBreaks FindTextBreaks(std::u32string_view s, const char* language);

}  // namespace eng
