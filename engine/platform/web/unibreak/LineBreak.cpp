#include "engine/platform/web/unibreak/LineBreak.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace eng::unibreak {
namespace {
// The line-breaking classes left after the rules' first step resolves the
// ambiguous ones (the data holds only these).
enum Class : uint8_t {
    BK, CR, LF, NL, SP, ZW, ZWJ, CM, WJ, GL, BA, HY, BB, B2, CB, CL, CP, EX, IS, SY, OP, QU, NS, IN, AL, HL, NU, PR, PO,
    ID, EB, EM, H2, H3, JL, JV, JT, RI
};

// Grapheme cluster classes.
enum Grapheme : uint8_t { gOther, gCR, gLF, gControl, gExtend, gZWJ, gRI, gPrepend, gSpacingMark, gL, gV, gT, gLV, gLVT };

constexpr uint8_t kPictographic = 1, kUnassignedPictographic = 2, kEastAsianWide = 4;

struct CodePointRange {
    uint32_t first, last;
    Class cls;
    Grapheme grapheme;
    uint8_t flags;
};

#include "engine/platform/web/unibreak/LineBreakData.inc"

// What the data says of `cp`; a code point past the last range (or past
// U+10FFFF) is an unknown letter.
const CodePointRange& Lookup(char32_t cp) {
    static const CodePointRange kUnknown{0, 0, AL, gOther, 0};
    auto it = std::upper_bound(std::begin(kRanges), std::end(kRanges), uint32_t(cp),
                               [](uint32_t c, const CodePointRange& r) { return c < r.first; });
    if (it == std::begin(kRanges)) return kUnknown;
    --it;
    return cp <= it->last ? *it : kUnknown;
}

bool In(Class c, std::initializer_list<Class> set) { return std::find(set.begin(), set.end(), c) != set.end(); }

// The paragraph as the rules see it once marks have joined their base.
struct Units {
    std::vector<Class> raw;   // each code point's own class
    std::vector<Class> cls;   // its class after marks take their base's
    std::vector<size_t> base; // the code point a mark joined (itself otherwise)
    std::vector<uint8_t> flags;
};

Units Classify(std::u32string_view s) {
    Units u;
    const size_t n = s.size();
    u.raw.resize(n), u.cls.resize(n), u.base.resize(n), u.flags.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const CodePointRange& r = Lookup(s[i]);
        u.raw[i] = r.cls;
        u.flags[i] = r.flags;
        u.base[i] = i;
        u.cls[i] = r.cls;
        if (r.cls != CM && r.cls != ZWJ) continue;
        // A mark or joiner takes the class of what it follows; at a line's
        // start or after a space or a break it is a letter.
        if (i > 0 && !In(u.cls[i - 1], {BK, CR, LF, NL, SP, ZW})) u.base[i] = u.base[i - 1], u.cls[i] = u.cls[i - 1];
        else u.cls[i] = AL;
    }
    return u;
}

// May a line break before s[i] (0 < i < n)?
bool BreakBefore(std::u32string_view s, const Units& u, size_t i) {
    const size_t n = u.cls.size();
    const Class prev = u.cls[i - 1], raw = u.raw[i];
    // Hard breaks and what never comes before them.
    if (prev == BK || prev == LF || prev == NL) return true;
    if (prev == CR) return raw != LF;
    if (In(raw, {BK, CR, LF, NL, SP, ZW})) return false;
    // After a zero-width space (and any spaces after it), and never after a joiner.
    size_t j = i - 1;
    while (j > 0 && u.cls[j] == SP) --j;
    const Class beforeSpaces = u.cls[j];
    const bool spaces = u.cls[i - 1] == SP;
    if (beforeSpaces == ZW) return true;
    if (u.raw[i - 1] == ZWJ) return false;
    // A mark stays with its base.
    if (u.base[i] != i) return false;
    const Class cur = u.cls[i];
    // The class of the character before prev's base, for the three-character rules.
    const size_t pb = u.base[i - 1];
    const Class prev2 = pb > 0 ? u.cls[pb - 1] : BK;
    const bool prev2Start = pb == 0;
    auto nextIs = [&](Class c) {  // is the character after s[i] (and its marks) of class c?
        size_t k = i + 1;
        while (k < n && u.base[k] != k) ++k;
        return k < n && u.cls[k] == c;
    };

    // Two tailorings the desktop's breaker has too, so both wrap alike: a
    // number may start with its separator (" .35", "积分:0" hold together,
    // a line may start at ".35"), and a hyphen that opens a word stays with it.
    if (prev == IS && cur == NU) return false;
    if (spaces && cur == IS && nextIs(NU)) return true;
    if (cur == AL && (prev == HY || s[pb] == 0x2010) && (pb == 0 || BreakBefore(s, u, pb))) return false;

    if (cur == WJ || prev == WJ) return false;
    if (prev == GL) return false;
    if (cur == GL && !In(prev, {SP, BA, HY})) return false;
    if (In(cur, {CL, CP, EX, IS, SY})) return false;
    if (beforeSpaces == OP) return false;
    if (beforeSpaces == QU && cur == OP) return false;
    if (In(beforeSpaces, {CL, CP}) && cur == NS) return false;
    if (beforeSpaces == B2 && cur == B2) return false;
    if (spaces) return true;
    if (cur == QU || prev == QU) return false;
    if (cur == CB || prev == CB) return true;
    if (In(cur, {BA, HY, NS}) || prev == BB) return false;
    if (In(prev, {HY, BA}) && prev2 == HL && !prev2Start) return false;
    if (prev == SY && cur == HL) return false;
    if (cur == IN) return false;
    if ((In(prev, {AL, HL}) && cur == NU) || (prev == NU && In(cur, {AL, HL}))) return false;
    if ((prev == PR && In(cur, {ID, EB, EM})) || (In(prev, {ID, EB, EM}) && cur == PO)) return false;
    if ((In(prev, {PR, PO}) && In(cur, {AL, HL})) || (In(prev, {AL, HL}) && In(cur, {PR, PO}))) return false;
    // Numbers: (PR|PO)? (OP|HY)? NU (NU|SY|IS)* (CL|CP)? (PR|PO)? hold together.
    if (In(prev, {PR, PO})) {
        if (cur == NU) return false;
        if (In(cur, {OP, HY}) && nextIs(NU)) return false;
    }
    if (In(prev, {OP, HY}) && cur == NU) return false;
    auto afterNumber = [&](size_t last) {  // does a NU (NU|SY|IS)* end at code point `last`?
        for (size_t k = u.base[last];; k = u.base[k - 1]) {
            if (u.cls[k] == NU) return true;
            if (!In(u.cls[k], {SY, IS}) || k == 0) return false;
        }
    };
    if (In(cur, {NU, SY, IS, CL, CP}) && afterNumber(i - 1)) return false;
    if (In(cur, {PO, PR})) {
        if (afterNumber(i - 1)) return false;
        if (In(prev, {CL, CP}) && pb > 0 && afterNumber(pb - 1)) return false;
    }
    // Korean syllables.
    if (prev == JL && In(cur, {JL, JV, H2, H3})) return false;
    if (In(prev, {JV, H2}) && In(cur, {JV, JT})) return false;
    if (In(prev, {JT, H3}) && cur == JT) return false;
    if (In(prev, {JL, JV, JT, H2, H3}) && cur == PO) return false;
    if (prev == PR && In(cur, {JL, JV, JT, H2, H3})) return false;
    if (In(prev, {AL, HL}) && In(cur, {AL, HL})) return false;
    if (prev == IS && In(cur, {AL, HL})) return false;
    if (In(prev, {AL, HL, NU}) && cur == OP && !(u.flags[i] & kEastAsianWide)) return false;
    if (prev == CP && !(u.flags[pb] & kEastAsianWide) && In(cur, {AL, HL, NU})) return false;
    // Flags pair up.
    if (prev == RI && cur == RI) {
        size_t count = 0;
        for (size_t k = pb;; k = u.base[k - 1]) {
            if (u.cls[k] != RI) break;
            ++count;
            if (k == 0) break;
        }
        return count % 2 == 0;
    }
    // Skin tones stay with the emoji they modify.
    if (cur == EM && (prev == EB || (u.flags[pb] & kUnassignedPictographic))) return false;
    return true;
}
}  // namespace

std::vector<bool> LineBreaksBefore(std::u32string_view s) {
    const size_t n = s.size();
    std::vector<bool> out(n + 1, false);
    const Units u = Classify(s);
    for (size_t i = 1; i < n; ++i) out[i] = BreakBefore(s, u, i);
    out[n] = true;
    return out;
}

std::vector<bool> ClusterStarts(std::u32string_view s) {
    const size_t n = s.size();
    std::vector<bool> out(n + 1, true);
    std::vector<Grapheme> g(n);
    std::vector<uint8_t> flags(n);
    for (size_t i = 0; i < n; ++i) {
        const CodePointRange& r = Lookup(s[i]);
        g[i] = r.grapheme;
        flags[i] = r.flags;
    }
    size_t ri = 0;          // regional indicators in a row up to here
    bool pictRun = false;   // the text up to here ends in a pictograph and its extenders
    bool pictJoin = false;  // ... and then a joiner
    for (size_t i = 0; i < n; ++i) {
        const bool pict = flags[i] & kPictographic;
        if (i > 0) {
            const Grapheme a = g[i - 1], b = g[i];
            bool join;
            if (a == gCR && b == gLF) join = true;
            else if (a == gControl || a == gCR || a == gLF || b == gControl || b == gCR || b == gLF) join = false;
            else if (a == gL && (b == gL || b == gV || b == gLV || b == gLVT)) join = true;
            else if ((a == gLV || a == gV) && (b == gV || b == gT)) join = true;
            else if ((a == gLVT || a == gT) && b == gT) join = true;
            else if (b == gExtend || b == gZWJ || b == gSpacingMark || a == gPrepend) join = true;
            else if (pictJoin && pict) join = true;
            else if (a == gRI && b == gRI) join = ri % 2 == 1;
            else join = false;
            out[i] = !join;
        }
        pictJoin = g[i] == gZWJ && pictRun;
        pictRun = pict || (g[i] == gExtend && pictRun);
        ri = g[i] == gRI ? ri + 1 : 0;
    }
    return out;
}

}  // namespace eng::unibreak
