#include "engine/platform/common/TextLayout.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Every code point is 10 wide, so a line of width 50 holds five characters.
int Monospace(const std::string& s) { return int(SplitCodePoints(s).size()) * 10; }

TEST(TextLayout, SplitsUtf8IntoCodePoints) {
    EXPECT_EQ(SplitCodePoints("a积分:"), (std::vector<std::string>{"a", "积", "分", ":"}));
    EXPECT_EQ(SplitCodePoints("é🍅"), (std::vector<std::string>{"é", "🍅"}));
    // A cut sequence is kept byte by byte rather than read past the end.
    EXPECT_EQ(SplitCodePoints(std::string("a\xE7\xA7")), (std::vector<std::string>{"a", "\xE7", "\xA7"}));
}

TEST(TextLayout, WrapsByTheLineBreakingRules) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", "积分:120", 100, {"积分:120"}},
        {"chinese breaks between any characters", "今天想吃一个苹果呀", 50, {"今天想吃一", "个苹果呀"}},
        {"latin breaks at spaces", "eat the red apple", 100, {"eat the", "red apple"}},
        {"no space at a line's start or end", "ab cd ef", 50, {"ab cd", "ef"}},
        {"a word wider than the line is cut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"a cut word leaves no lone last letter", "abcdefghi", 40, {"abcd", "efg", "hi"}},
        {"a short word, then a long one", "a abcdefghij", 40, {"a", "abcd", "efgh", "ij"}},
        {"explicit breaks are kept", "第一行\n第二行", 100, {"第一行", "第二行"}},
        {"an empty line stays", "a\n\nb", 100, {"a", "", "b"}},
        {"a carriage return before a break goes", "a\r\nb", 100, {"a", "b"}},
        {"empty text is one empty line", "", 100, {""}},
        {"closing punctuation stays with the character before", "一二三四五，六七", 50, {"一二三四", "五，六七"}},
        {"a tilde never starts a line", "我想吃巧克力～", 60, {"我想吃巧", "克力～"}},
        {"a full stop never starts a line, nor a lone character with it", "看完这个广告。", 60, {"看完这个", "广告。"}},
        {"a lone last character takes one from the line before", "今天想吃一个苹果", 70, {"今天想吃一个", "苹果"}},
        {"an ellipsis stays whole", "加载中……", 40, {"加载", "中……"}},
        {"the line before keeps two characters", "吃apple吗", 60, {"吃apple", "吗"}},
        {"mixed", "你好，tomato！今天吃apple吗？", 80, {"你好，", "tomato！今", "天吃", "apple吗？"}},
        {"a broken byte is a character", std::string("ab\xE7 cd"), 30, {"ab\xE7", "cd"}},
        {"a number keeps its separator", "拥有:0", 30, {"拥", "有:0"}},
        {"a cut word keeps a letter with its mark", "abcde\u0301fg", 50, {"abcd", "e\u0301fg"}},
        {"a flag is one character", "mail\U0001F1E8\U0001F1F3@example.org", 60, {"mail\U0001F1E8\U0001F1F3", "@examp", "le.org"}},
        {"a skin tone stays on its hand", "\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD", 50,
         {"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD", "\U0001F44D\U0001F3FD"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width, Monospace), c.lines) << c.name;
}

TEST(TextLayout, NoLineBeginsWithClosingMarksAndEveryLineFits) {
    const std::string text =
        "你好！我是番茄。今天想吃一个苹果，再来一杯牛奶，可以吗？我想吃巧克力～看完这个广告。Hello tomato table!";
    const std::vector<std::string> closing{"，", "。", "！", "？", "、", "～", "…", "!", "."};
    for (int width = 20; width <= 400; width += 10)
        for (const auto& line : WrapText(text, width, Monospace)) {
            const auto cps = SplitCodePoints(line);
            ASSERT_FALSE(cps.empty()) << width;
            for (const auto& c : closing) EXPECT_NE(cps.front(), c) << "width " << width << ": " << line;
            // A closing mark may only overflow by riding with the one character it follows.
            if (cps.size() > 1) {
                EXPECT_LE(Monospace(line), width) << line;
            }
        }
}

// Texts from outside (a host value, a store) that a breaker may choke on:
// each, and each repeated to the host's 256 bytes (cut wherever byte 256
// falls), wraps at every width without a crash, keeps every character
// (spaces at breaks aside), starts no line inside a character, and keeps
// every line within the width unless it is a single character.
TEST(TextLayout, WrapsHostileTextsWithinTheWidth) {
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"a flag in an address", "mail\U0001F1E8\U0001F1F3@example.org"},
        {"flags back to back", "\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5\U0001F1FA"},
        {"an emoji family (joiners)", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 家"},
        {"skin tones", "\U0001F44D\U0001F3FD\U0001F44B\U0001F3FF ok"},
        {"a lone skin tone and a lone joiner", "\U0001F3FD\u200D a"},
        {"lone combining marks", "\u0301\u0308 \u0301a\u0308\u0308\u0308"},
        {"object replacement", "\uFFFC\uFFFC图\uFFFC"},
        {"replacement characters", "\uFFFD\uFFFDab\uFFFD"},
        {"Hangul jamo", "\u1100\u1161\u11A8\u1100\u1161 \uAC00\u11A8"},
        {"Thai", "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E01\u0E34\u0E19\u0E02\u0E49\u0E32\u0E27"},
        {"broken bytes and a surrogate", std::string("a\xF0\x9F\x87 \xED\xA0\x80" "b\xFF")},
    };
    for (const auto& t : texts)
        for (const bool full : {false, true}) {
            std::string text = t.text;
            while (full && text.size() < 256) text += t.text;
            if (full) text.resize(256);
            const std::string name = std::string(t.name) + (full ? " (256 bytes)" : "");
            for (int width = 10; width <= 200; width += 10) {
                const auto lines = WrapText(text, width, Monospace);
                std::string joined;
                for (const auto& line : lines) {
                    joined += line;
                    EXPECT_TRUE(Monospace(line) <= width || WrapText(line, 1 << 20, Monospace).size() == 1)
                        << name << ", width " << width << ": " << line;
                }
                std::string unspaced;
                for (char c : text)
                    if (c != ' ') unspaced += c;
                std::string joinedUnspaced;
                for (char c : joined)
                    if (c != ' ') joinedUnspaced += c;
                EXPECT_EQ(joinedUnspaced, unspaced) << name << ", width " << width;
            }
        }
}

// Rewrapping after a change gives the lines a whole new layout gives: typed
// character by character (the typewriter), with the text's middle changed,
// and cut short, over Chinese, English, breaks, "～" and hostile texts (marks,
// joiners and flags by ideographs, spaces after opening marks, numbers), at
// widths from a character's to a paragraph's.
TEST(TextLayout, RewrapGivesTheLinesOfAWholeLayout) {
    // Latin letters narrower than Chinese, so lines hold mixed counts.
    const MeasureFn proportional = [](const std::string& s) {
        int w = 0;
        for (const std::string& cp : SplitCodePoints(s)) w += cp.size() == 1 ? (cp[0] == ' ' ? 4 : 6 + cp[0] % 5) : 12;
        return w;
    };
    const MeasureFn monospace = Monospace;
    const std::string texts[] = {
        "今天想吃一个苹果呀，再来一杯牛奶，可以吗？我想吃巧克力～看完这个广告。加载中……好的！",
        "Hello tomato table! Today I would like a red apple, then a glass of milk, thank you.",
        "你好，tomato！今天吃apple吗？拥有:0 积分:120 我想吃巧克力～～～真的～",
        "第一行\n第二行很长很长很长很长很长\n\nthird line of words\r\nend",
        "a abcdefghijklmnopqrstuvwxyz abcdefghij 吃apple吗",
        "mail\U0001F1E8\U0001F1F3@example.org \U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467 家 \U0001F44D\U0001F3FD\U0001F44B\U0001F3FF ok \U0001F3FD\u200D a",
        "\u0301\u0308 \u0301a\u0308\u0308\u0308\uFFFC\uFFFC图\uFFFC \u1100\u1161\u11A8\u1100\u1161 \uAC00\u11A8",
        "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E01\u0E34\u0E19\u0E02\u0E49\u0E32\u0E27",
        std::string("a\xF0\x9F\x87 \xED\xA0\x80" "b\xFF") + "   spaces    between      words " + std::string(40, ' ') + "x",
        "(1.5) $30 -5 «quoted» \"here\" 10% 「你好」《书》",
        "字\u0301字（  你好）“引号”1,234.5元 \U0001F1E8\U0001F1F3中国 a\u0301b 汉字\u200D汉字 (  open 「 你 」 ３４５６７８９",
    };
    for (const std::string& base : texts)
        for (const MeasureFn* measure : {&proportional, &monospace})
            for (int width : {10, 30, 50, 80, 130, 400}) {
                const std::string text = base + base;
                // Typed: each prefix from the last one's lines, a byte at a time (broken bytes on the way too).
                WrappedText typed;
                for (size_t n = 0; n <= text.size(); ++n) {
                    const std::string prefix = text.substr(0, n);
                    Rewrap(typed, n == 0 ? 0 : n - 1, prefix, width, *measure);
                    ASSERT_EQ(typed.lines, WrapText(prefix, width, *measure)) << "typed " << n << " bytes of \"" << text
                                                                           << "\" at width " << width;
                }
                // A change in the middle, and the text cut short, from the whole text's lines.
                for (size_t at = 0; at < text.size(); at += 7) {
                    WrappedText changed = typed;
                    const std::string edited = text.substr(0, at) + "改 x" + text.substr(at);
                    Rewrap(changed, at, edited, width, *measure);
                    ASSERT_EQ(changed.lines, WrapText(edited, width, *measure)) << "changed at " << at << " of \"" << text
                                                                              << "\" at width " << width;
                    WrappedText cut = typed;
                    Rewrap(cut, at, text.substr(0, at), width, *measure);
                    ASSERT_EQ(cut.lines, WrapText(text.substr(0, at), width, *measure)) << "cut at " << at << " of \""
                                                                                       << text << "\" at width " << width;
                }
            }
}

// The measuring a wrap does grows with the text, never with its square:
// whatever the words, each character is measured within at most a few
// lines' worth of text. (A cut that re-measured the rest of a long word at
// every line once took 22 s for a 128 KB word.)
TEST(TextLayout, MeasuresInProportionToTheTextWhateverTheWords) {
    const int width = 300;  // 30 characters a line
    struct Case {
        const char* name;
        std::string text;
    };
    std::string shortWords, cjk, mixed;
    for (int k = 0; k < 5000; ++k) shortWords += "ab ";
    for (int k = 0; k < 10000; ++k) cjk += "番";
    for (int k = 0; k < 200; ++k) mixed += "吃apple吗，" + std::string(60, 'x') + " ";
    const Case cases[] = {
        {"one long word", std::string(20000, 'a')},
        {"short words", shortWords},
        {"chinese", cjk},
        {"mixed, with words longer than a line", mixed},
    };
    for (const Case& c : cases) {
        size_t measured = 0;
        const auto counting = [&](const std::string& s) {
            const int w = Monospace(s);
            measured += size_t(w / 10);
            return w;
        };
        const auto lines = WrapText(c.text, width, counting);
        const size_t chars = SplitCodePoints(c.text).size();
        EXPECT_LE(measured, chars * 2 * (width / 10 + 1)) << c.name;
        // And the wrap is the same as ever: every line fits, nothing is lost.
        std::string joined;
        for (const auto& l : lines) {
            EXPECT_LE(Monospace(l), width) << c.name;
            joined += l;
        }
        std::string letters = c.text;
        std::erase(letters, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, letters) << c.name;
    }
}

TEST(TextLayout, FitsTheFontSizeToTheRoom) {
    // A block as wide as its text at `px` per character, one line high.
    auto block = [](int chars) { return [chars](int px) { return Vec2{float(chars * px), float(px)}; }; };
    struct Case {
        const char* name;
        int chars, size, minSize;
        Vec2 room;
        int px;
    } cases[] = {
        {"fits at its own size", 4, 40, 10, {200, 50}, 40},
        {"shrinks to the width", 10, 40, 10, {300, 50}, 30},
        {"shrinks to the height", 2, 40, 10, {400, 30}, 30},
        {"stops at the smallest size", 100, 40, 12, {100, 50}, 12},
        {"a smallest size above the size is the size", 1, 20, 30, {10, 10}, 20},
    };
    for (const Case& c : cases) EXPECT_EQ(FitFontSize(c.size, c.minSize, c.room, block(c.chars)), c.px) << c.name;
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// What every front end does with a text of the draw list, with a font whose
// every character is `px` wide and whose lines are `px` apart: the room, the
// size, the lines, where the block and each line go.
struct Laid {
    int px;
    std::vector<std::string> lines;
    Vec2 at;
    std::vector<int> offsets;
    Vec2 pivot;
};

Laid LayOut(const DrawItem& d, const Letterbox& box) {
    auto measureAt = [](int px) { return [px](const std::string& s) { return int(SplitCodePoints(s).size()) * px; }; };
    auto block = [&](const std::vector<std::string>& lines, int px) {
        int w = 0;
        for (const auto& l : lines) w = std::max(w, measureAt(px)(l));
        return Vec2{float(w), float(px * int(lines.size()))};
    };
    const TextRoom room = TextRoomOf(d, box);
    Laid out;
    out.px = TextSizeIn(room, [&](int px) { return block(WrapText(d.text, room.wrap, measureAt(px)), px); });
    out.lines = WrapText(d.text, room.wrap, measureAt(out.px));
    const Vec2 b = block(out.lines, out.px);
    out.at = PlaceBlock(room, d.align, b.x, b.y);
    for (const auto& l : out.lines) out.offsets.push_back(LineOffset(d.align, int(b.x), measureAt(out.px)(l)));
    out.pivot = room.pivot;
    return out;
}

TEST(TextRoom, LaysOutPaddingAndShrinkToFitTheSameForEveryFrontEnd) {
    // Half scale, the canvas 10 px right and 20 px down in the window: a rect
    // at the canvas's centre has its centre at (280, 500) in the window.
    const Letterbox box{{1080, 1920}, 0.5f, 10, 20};
    struct Case {
        const char* what;
        std::string text;
        Vec2 size;  // canvas pixels
        Edges padding;
        TextAlign align;
        bool shrink;
        int minFontSize;
        int px;
        std::vector<std::string> lines;
        Vec2 at;
        std::vector<int> offsets;
    } cases[] = {
        {"no padding: centred in the rect", "积分:12", {400, 100}, {}, TextAlign::MiddleCenter, false, 16, 20, {"积分:12"},
         {230, 490}, {0}},
        {"padding on the left moves the room's centre right", "积分:12", {400, 100}, {100, 0, 0, 0},
         TextAlign::MiddleCenter, false, 16, 20, {"积分:12"}, {255, 490}, {0}},
        {"left aligned, the text starts inside the padding", "积分:12", {400, 100}, {100, 0, 0, 0}, TextAlign::MiddleLeft,
         false, 16, 20, {"积分:12"}, {230, 490}, {0}},
        {"padding narrows the width lines wrap at", "今天想吃一个苹果呀", {400, 200}, {40, 0, 40, 0}, TextAlign::UpperLeft,
         false, 16, 20, {"今天想吃一个苹", "果呀"}, {200, 450}, {0, 0}},
        {"lower right: bottom and right padding hold it off the edges", "好", {400, 200}, {0, 0, 20, 40},
         TextAlign::LowerRight, false, 16, 20, {"好"}, {350, 510}, {0}},
        {"without shrinkToFit a long text keeps its size and runs over", "今天想吃苹果", {200, 60}, {40, 0, 0, 0},
         TextAlign::MiddleCenter, false, 16, 20, {"今天想吃", "苹果"}, {250, 480}, {0, 20}},
        {"shrinkToFit: the largest size whose block fits the room", "今天想吃苹果", {200, 60}, {40, 0, 0, 0},
         TextAlign::MiddleCenter, true, 16, 15, {"今天想吃", "苹果"}, {260, 485}, {0, 15}},
        {"shrinkToFit stops at the smallest size", "今天想吃苹果", {200, 60}, {40, 0, 0, 0}, TextAlign::MiddleCenter, true,
         36, 18, {"今天想吃", "苹果"}, {254, 482}, {0, 18}},
        {"shrinkToFit leaves a text that fits alone", "积分:1", {400, 100}, {40, 0, 0, 0}, TextAlign::MiddleCenter, true,
         16, 20, {"积分:1"}, {250, 490}, {0}},
        {"padding wider than the rect leaves a room of one pixel", "好", {100, 100}, {200, 0, 0, 0},
         TextAlign::MiddleCenter, false, 16, 20, {"好"}, {320, 490}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem d;
        d.kind = DrawItem::Kind::Text;
        d.text = c.text;
        d.center = {540, 960};
        d.size = c.size;
        d.fontSize = 40;
        d.padding = c.padding;
        d.align = c.align;
        d.shrinkToFit = c.shrink;
        d.minFontSize = c.minFontSize;
        const Laid got = LayOut(d, box);
        EXPECT_EQ(got.px, c.px);
        EXPECT_EQ(got.lines, c.lines);
        EXPECT_FLOAT_EQ(got.at.x, c.at.x);
        EXPECT_FLOAT_EQ(got.at.y, c.at.y);
        EXPECT_EQ(got.offsets, c.offsets);
        // A turned text turns about its rect's centre, whatever its padding.
        EXPECT_FLOAT_EQ(got.pivot.x, 280);
        EXPECT_FLOAT_EQ(got.pivot.y, 500);
    }
}

}  // namespace
}  // namespace eng
