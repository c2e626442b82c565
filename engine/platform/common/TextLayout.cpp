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

    std::vector<std::string> Lines() {
        const size_t n = Count();
        std::vector<size_t> cuts;  // where each line starts
        std::vector<bool> forced;  // the line before this start was cut inside a word
        size_t s = 0;
        while (true) {
            cuts.push_back(s);
            const size_t e = Fit(s);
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
        KeepLastLineCompany(cuts, forced);
        std::vector<std::string> lines;
        for (size_t i = 0; i < cuts.size(); ++i) {
            const size_t end = i + 1 < cuts.size() ? cuts[i + 1] : n;
            lines.push_back(Trimmed(cuts[i], end));
        }
        return lines;
    }

private:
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

    // A last line of one character (with or without its punctuation) borrows
    // from the line before: the last unit that line can give up while it
    // keeps two characters.
    void KeepLastLineCompany(std::vector<size_t>& cuts, const std::vector<bool>& forced) const {
        const size_t n = Count();
        if (cuts.size() < 2) return;
        const size_t last = cuts.back(), prev = cuts[cuts.size() - 2];
        size_t chars = 0;
        for (size_t k = last; k < n; ++k) chars += !IsSpace(k) && !IsPunctuation(First(k));
        if (chars > 1) return;
        size_t b = 0;
        if (forced.back()) b = last - 1;  // a cut word gives up one more character
        else
            for (size_t k = last - 1; k >= prev + 2 && !b; --k)
                if (allow_[k]) b = k;
        if (b < prev + 2 || !Fits(b, n)) return;
        cuts.back() = b;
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
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        for (auto& line : Paragraph(para, maxWidth, measure).Lines()) lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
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
