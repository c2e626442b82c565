#include "engine/platform/common/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/common/TextBreaks.h"

namespace eng {
namespace {
int SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// One paragraph decoded: code points (a broken byte reads as U+FFFD) and
// where each starts in the bytes (one more entry: the end).
struct Decoded {
    std::u32string cps;
    std::vector<size_t> starts;
};

Decoded Decode(const std::string& s) {
    Decoded d;
    d.cps.reserve(s.size());
    d.starts.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size();) {
        size_t n = size_t(SequenceLength((unsigned char)s[i]));
        bool valid = i + n <= s.size();
        for (size_t k = 1; valid && k < n; ++k) valid = ((unsigned char)s[i + k] & 0xC0) == 0x80;
        char32_t cp = 0xFFFD;
        if (!valid) n = 1;
        else if (n == 1) cp = (unsigned char)s[i];
        else {
            cp = (unsigned char)s[i] & (0x7F >> n);
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
            // A surrogate or a value past the last code point is no character.
            if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        }
        d.starts.push_back(i);
        d.cps.push_back(cp);
        i += n;
    }
    d.starts.push_back(s.size());
    return d;
}

bool IsSpaceChar(char32_t c) { return c == ' ' || c == '\t'; }

// Punctuation that keeps a character company without being one: a last
// line holding one character and these still reads as a lone character.
bool IsPunctuation(char32_t c) {
    static const char32_t kMarks[] = {0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0x3001, 0xFF1B, 0xFF1A, 0xFF09, 0x300D, 0x300F,
                                     0x300B, 0x2026, 0xFF5E, 0x301C, 0x201D, 0x2019, ',', '.', '!', '?', ';', ':', ')', '~'};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}

// Our tailoring of the rules: a wave dash or fullwidth tilde ends the phrase
// before it ("巧克力～") and never starts a line.
bool NeverStartsLine(char32_t c) { return c == 0xFF5E || c == 0x301C; }

// The language the game writes, for the breaker's rules.
constexpr const char* kLanguage = "zh";

// Lays out one paragraph (no "\n" inside). It works in characters (grapheme
// clusters), so no cut splits a letter from its marks or an emoji sequence.
class Paragraph {
public:
    Paragraph(const std::string& text, int maxWidth, const MeasureFn& measure)
        : text_(text), d_(Decode(text)), maxWidth_(maxWidth), measure_(measure) {
        // at_[u]: the code point character u starts at (one more entry: the end);
        // allow_[u]: a line may break before character u (1 <= u < count).
        const TextBreaks breaks = FindTextBreaks(d_.cps, kLanguage);
        for (size_t k = 0; k <= d_.cps.size(); ++k)
            if (breaks.clusterStart[k] || k == d_.cps.size()) {
                at_.push_back(k);
                allow_.push_back(breaks.lineBreak[k]);
            }
        allow_.front() = false;
        // Our tailoring on top of the rules: "～" never starts a line.
        for (size_t u = 0; u + 1 < at_.size(); ++u)
            if (NeverStartsLine(First(u))) allow_[u] = false;
    }

    // One line of the paragraph: its text, where it starts in the
    // paragraph's bytes, and the byte up to which the text decided its end
    // (npos: up to the paragraph's end).
    struct Line {
        std::string text;
        size_t start = 0;
        size_t reach = std::string::npos;
        bool took = false;  // it starts where the last line took a unit from the one before
    };

    // The lines from byte `from` on (a character's start: 0, or with
    // `afterLine` a line's start, the text before it there for the breaker
    // to read only).
    std::vector<Line> Lines(size_t from = 0, bool afterLine = false) {
        const size_t n = Count();
        size_t s = 0;
        while (s < n && d_.starts[at_[s]] < from) ++s;
        std::vector<size_t> cuts;  // where each line starts
        std::vector<bool> forced;  // the line before this start was cut inside a word
        std::vector<size_t> reach;
        while (true) {
            cuts.push_back(s);
            const size_t e = Fit(s);
            // The breaker looks a few characters past where a line ends.
            reach.push_back(e + kBreakLookahead < n ? d_.starts[at_[e + kBreakLookahead]] : std::string::npos);
            if (e >= n) break;
            size_t b = e;
            while (b > s + 1 && !allow_[b]) --b;
            const bool cutInWord = !allow_[b];
            // A cut word still never starts a line with its closing mark.
            if (cutInWord) b = e > s + 1 && IsPunctuation(First(e)) ? e - 1 : e;
            s = b;
            while (s < n && IsSpace(s)) ++s;
            if (s >= n) break;
            forced.push_back(cutInWord);
        }
        // From a line's start, a lone last character may belong with the line before it.
        if (afterLine && cuts.size() == 1 && Lone(cuts.back())) return {};
        const bool took = KeepLastLineCompany(cuts, forced);
        std::vector<Line> lines;
        for (size_t i = 0; i < cuts.size(); ++i) {
            const size_t end = i + 1 < cuts.size() ? cuts[i + 1] : n;
            lines.push_back({Trimmed(cuts[i], end), d_.starts[at_[cuts[i]]], reach[i], took && i + 1 == cuts.size()});
        }
        return lines;
    }

private:
    // How many characters past a line's end the breaker may read to allow a break there.
    static constexpr size_t kBreakLookahead = 4;

    size_t Count() const { return at_.size() - 1; }
    // The first code point of character u.
    char32_t First(size_t u) const { return d_.cps[at_[u]]; }
    // A character that is a lone space or tab.
    bool IsSpace(size_t u) const { return at_[u + 1] - at_[u] == 1 && IsSpaceChar(First(u)); }

    // The bytes of characters [a, b) without the spaces at their end.
    std::string Trimmed(size_t a, size_t b) const {
        while (b > a && IsSpace(b - 1)) --b;
        return text_.substr(d_.starts[at_[a]], d_.starts[at_[b]] - d_.starts[at_[a]]);
    }
    bool Fits(size_t a, size_t b) const { return measure_(Trimmed(a, b)) <= maxWidth_; }

    // The end of the longest run from `s` that fits, at least one character:
    // doubling, then halving, so a line costs measures of at most twice its length.
    size_t Fit(size_t s) const {
        const size_t n = Count();
        if (s >= n) return n;
        if (!Fits(s, s + 1)) return s + 1;
        size_t good = 1, len = 2;
        while (s + len <= n && Fits(s, s + len)) good = len, len *= 2;
        if (s + len > n) {
            if (Fits(s, n)) return n;
            len = n - s;
        }
        size_t lo = good, hi = len;  // lo fits, hi does not
        while (hi - lo > 1) {
            const size_t mid = lo + (hi - lo) / 2;
            (Fits(s, s + mid) ? lo : hi) = mid;
        }
        return s + lo;
    }

    // The last line, from `last`, holds one character or none, punctuation aside.
    bool Lone(size_t last) const {
        size_t chars = 0;
        for (size_t k = last; k < Count() && chars < 2; ++k) chars += !IsSpace(k) && !IsPunctuation(First(k));
        return chars <= 1;
    }

    // A last line of one character (with or without its punctuation) borrows
    // from the line before: the last unit that line can give up while it
    // keeps two characters.
    bool KeepLastLineCompany(std::vector<size_t>& cuts, const std::vector<bool>& forced) const {
        const size_t n = Count();
        if (cuts.size() < 2) return false;
        const size_t last = cuts.back(), prev = cuts[cuts.size() - 2];
        if (!Lone(last)) return false;
        size_t b = 0;
        if (forced.back()) b = last - 1;  // a cut word gives up one more character
        else
            for (size_t k = last - 1; k >= prev + 2 && !b; --k)
                if (allow_[k]) b = k;
        if (b < prev + 2 || !Fits(b, n)) return false;
        cuts.back() = b;
        return true;
    }

    const std::string& text_;
    Decoded d_;
    std::vector<size_t> at_;
    std::vector<bool> allow_;
    int maxWidth_;
    const MeasureFn& measure_;
};
}  // namespace

std::vector<std::string> SplitCodePoints(const std::string& s) {
    const Decoded d = Decode(s);
    std::vector<std::string> out;
    out.reserve(d.cps.size());
    for (size_t k = 0; k + 1 < d.starts.size(); ++k) out.push_back(s.substr(d.starts[k], d.starts[k + 1] - d.starts[k]));
    return out;
}

std::vector<std::string> WrapText(const std::string& text, int maxWidth, const MeasureFn& measure) {
    WrappedText wrapped;
    Rewrap(wrapped, 0, text, maxWidth, measure);
    return std::move(wrapped.lines);
}

namespace {
bool IsIdeograph(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }
bool IsLatinLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The code point whose bytes start at `at` (a broken one reads as U+FFFD).
char32_t CodePointAt(const std::string& s, size_t at) {
    const size_t n = size_t(SequenceLength((unsigned char)s[at]));
    return at + n <= s.size() ? Decode(s.substr(at, n)).cps.front() : 0xFFFD;
}

// The breaker's rules carry nothing across a character boundary where an
// ideograph or a Latin letter follows an ideograph or a space: no chain of
// them (numbers, quotes, spaces after an opening mark, flags, marks,
// joined emoji) runs through it. The last such boundary in [lineStart,
// from] is where the breaker may start reading; lineStart when none is.
size_t FreshStart(const std::string& text, size_t lineStart, size_t from) {
    for (size_t q = from; q > lineStart; --q) {
        if (((unsigned char)text[q] & 0xC0) == 0x80) continue;
        const char32_t c = CodePointAt(text, q);
        if (!IsIdeograph(c) && !IsLatinLetter(c)) continue;
        size_t p = q - 1;
        while (p > lineStart && ((unsigned char)text[p] & 0xC0) == 0x80) --p;
        // Only a whole character before it counts.
        if (p + size_t(SequenceLength((unsigned char)text[p])) != q) continue;
        const char32_t b = CodePointAt(text, p);
        if (IsIdeograph(b) || b == ' ') return q;
    }
    return lineStart;
}
}  // namespace

size_t Rewrap(WrappedText& wrapped, size_t unchanged, const std::string& text, int maxWidth, const MeasureFn& measure) {
    constexpr size_t npos = std::string::npos;
    auto& cuts = wrapped.cuts;
    unchanged = std::min(unchanged, text.size());
    // A line stays when its paragraph ended before the change, or when the
    // change is past all the line's cut read and the next line's start,
    // which the last line's company rule did not move (a lone last character
    // laid out again may still take from it: then it is laid out again too).
    // What stays is a run of lines from the first.
    auto stays = [&](size_t k) {
        if (cuts[k].paragraphEnd < unchanged) return true;
        return k + 1 < cuts.size() && !cuts[k + 1].opensParagraph && !cuts[k + 1].took && cuts[k].reach < unchanged &&
               cuts[k + 1].start < unchanged;
    };
    size_t keep = std::min(wrapped.lines.size(), cuts.size());
    while (keep > 0 && !stays(keep - 1)) --keep;
    while (true) {
        // Laid out again from `from`: a paragraph's start, or the start of a
        // line inside one, the breaker reading from the last fresh start
        // before it.
        size_t from = 0, context = 0;
        if (keep > 0 && cuts[keep - 1].paragraphEnd < unchanged) from = context = cuts[keep - 1].paragraphEnd + 1;
        else if (keep > 0) from = cuts[keep].start, context = FreshStart(text, cuts[keep - 1].start, from);
        const bool afterLine = keep > 0 && cuts[keep - 1].paragraphEnd >= unchanged;
        wrapped.lines.resize(keep);
        cuts.resize(keep);
        bool inside = afterLine;
        for (size_t start = context;;) {
            const size_t nl = text.find('\n', start);
            const size_t end = nl == npos ? text.size() : nl;
            size_t len = end - start;
            if (len > 0 && text[start + len - 1] == '\r') --len;
            const std::string para = text.substr(start, len);
            auto lines = Paragraph(para, maxWidth, measure).Lines(inside ? from - context : 0, inside);
            if (inside && lines.empty()) break;  // the line before may take part of it: from further back
            for (size_t i = 0; i < lines.size(); ++i) {
                wrapped.lines.push_back(std::move(lines[i].text));
                cuts.push_back({start + lines[i].start, lines[i].reach == npos ? npos : start + lines[i].reach, nl,
                                i == 0 && !inside, lines[i].took});
            }
            inside = false;
            if (nl == npos) return keep;
            start = nl + 1;
        }
        --keep;
    }
}

int FitFontSize(int size, int minSize, Vec2 room, const std::function<Vec2(int px)>& blockSize) {
    minSize = std::max(1, std::min(minSize, size));
    auto fits = [&](int px) {
        const Vec2 b = blockSize(px);
        return b.x <= room.x && b.y <= room.y;
    };
    if (fits(size)) return size;
    int lo = minSize, hi = size;  // hi does not fit; lo is the answer when nothing larger does
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

TextRoom TextRoomOf(const DrawItem& d, const Letterbox& box) {
    TextRoom r;
    r.px = std::max(1, int(std::lround(float(d.fontSize) * box.scale)));
    r.minPx = std::max(1, int(std::lround(float(d.minFontSize) * box.scale)));
    r.shrink = d.shrinkToFit;
    const float padL = d.padding.left * box.scale, padR = d.padding.right * box.scale;
    const float padT = d.padding.top * box.scale, padB = d.padding.bottom * box.scale;
    r.w = std::max(1.0f, d.size.x * box.scale - padL - padR);
    r.h = std::max(1.0f, d.size.y * box.scale - padT - padB);
    r.wrap = std::max(1, int(std::floor(r.w)));
    r.height = std::max(1, int(std::floor(r.h)));
    r.pivot = box.ToWindow(d.center);
    // The room's centre sits off the rect's by half the difference of opposite paddings.
    const Vec2 c{r.pivot.x + (padL - padR) / 2, r.pivot.y + (padT - padB) / 2};
    r.left = c.x - r.w / 2;
    r.top = c.y - r.h / 2;
    return r;
}

int TextSizeIn(const TextRoom& room, const std::function<Vec2(int px)>& blockSize) {
    if (!room.shrink) return room.px;
    return FitFontSize(room.px, room.minPx, Vec2{float(room.wrap), float(room.height)}, blockSize);
}

Vec2 PlaceBlock(const TextRoom& room, TextAlign align, float blockW, float blockH) {
    const int hAlign = int(align) % 3, vAlign = int(align) / 3;
    const float cx = room.left + room.w / 2, cy = room.top + room.h / 2;
    const float x = hAlign == 0 ? room.left : hAlign == 1 ? cx - blockW / 2 : room.left + room.w - blockW;
    const float y = vAlign == 0 ? room.top : vAlign == 1 ? cy - blockH / 2 : room.top + room.h - blockH;
    return {std::round(x), std::round(y)};
}

int LineOffset(TextAlign align, int blockW, int lineW) {
    const int hAlign = int(align) % 3;
    return hAlign == 0 ? 0 : hAlign == 1 ? (blockW - lineW) / 2 : blockW - lineW;
}

}  // namespace eng
