#include "engine/platform/web/unibreak/LineBreak.h"

#include <algorithm>
#include <iterator>

namespace eng::unibreak {
namespace {
// The classes of the Unicode line-breaking rules, numbered as libunibreak
// numbers them: those the pair table covers, then those resolved first.
enum Class {
    OP = 1, CL, CP, QU, GL, NS, EX, SY, IS, PR, PO, NU, AL, HL, ID, IN, HY, BA, BB, B2, ZW, CM, WJ, H2, H3, JL, JV, JT,
    RI, AI, BK, CB, CJ, CR, LF, NL, SA, SG, SP, XX
};

struct ClassRange {
    uint32_t first, last;
    int cls;
};

#include "engine/platform/web/unibreak/LineBreakData.inc"

int ClassOf(uint32_t cp) {
    auto it = std::upper_bound(std::begin(kClassRanges), std::end(kClassRanges), cp,
                               [](uint32_t c, const ClassRange& r) { return c < r.first; });
    if (it == std::begin(kClassRanges)) return XX;
    --it;
    return cp <= it->last ? it->cls : XX;
}

// The classes the table does not cover, as Chinese text takes them:
// ambiguous and conditional Japanese starters are ideographs; South-East
// Asian, surrogates, unknown, contingent and regional indicators letters.
int Resolved(uint32_t cp) {
    const int c = ClassOf(cp);
    switch (c) {
        case AI:
        case CJ: return ID;
        case SA:
        case SG:
        case XX:
        case CB:
        case RI: return AL;
        default: return c;
    }
}

bool EndsLine(int c) { return c == BK || c == LF || c == NL; }
}  // namespace

void SetLinebreaks(const uint32_t* s, size_t len, char* brks) {
    if (len == 0) return;
    // `cls`: the class the next character is weighed against (spaces and
    // attached marks leave it as it was); a line's start weighs a space as
    // a word joiner and a mark as a letter.
    auto startOf = [](int c) { return c == SP ? WJ : c == CM ? AL : EndsLine(c) ? BK : c; };
    // `prev`: the class of the character before, a line's first as its start weighs it.
    int cls = startOf(Resolved(s[0]));
    int prev = cls;
    for (size_t i = 1; i < len; ++i) {
        const int cur = Resolved(s[i]);
        char& b = brks[i - 1];
        if (cls == BK || (cls == CR && cur != LF)) {
            b = kMustBreak;
            // The next line starts as the text does, but a space that opens
            // it counts as a space for what follows (libunibreak's way).
            cls = startOf(cur);
            prev = cur;
            continue;
        } else if (cls == CR) {
            b = kNoBreak;  // CR × LF, and a break after the pair
            cls = BK;
        } else if (EndsLine(cur) || cur == CR) {
            b = kNoBreak;  // × BK, × CR, × LF, × NL
            cls = cur == CR ? CR : BK;
        } else if (cur == SP) {
            b = kNoBreak;  // × SP; what follows the spaces is weighed against what came before them
        } else {
            const char act = kPairs[cls - 1][cur - 1];
            const bool afterSpace = prev == SP;
            switch (act) {
                case 'D': b = kAllowBreak; break;
                case 'I': b = afterSpace ? kAllowBreak : kNoBreak; break;
                case 'P': b = kNoBreak; break;
                case 'C': b = afterSpace ? kAllowBreak : kNoBreak; break;
                default: b = kNoBreak; break;  // 'X'
            }
            // After a zero-width space a mark may start a line too, as a letter.
            const bool markAfterZw = cls == ZW && cur == CM;
            if (markAfterZw) b = kAllowBreak;
            // A mark goes on as a letter, except right after an opening
            // bracket, which it joins (the bracket's class stays).
            if (cur != CM) cls = cur;
            else if (act != 'X' || afterSpace || markAfterZw) cls = AL;
        }
        prev = cur;
    }
    brks[len - 1] = kMustBreak;
}

}  // namespace eng::unibreak
