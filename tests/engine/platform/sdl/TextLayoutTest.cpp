#include "engine/platform/sdl/TextLayout.h"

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

TEST(TextLayout, WrapsInsideTheWidth) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", "积分:120", 100, {"积分:120"}},
        {"cjk breaks between any characters", "今天想吃一个苹果", 50, {"今天想吃一", "个苹果"}},
        {"latin breaks at spaces", "eat the red apple", 100, {"eat the", "red apple"}},
        {"a word wider than the line is cut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"explicit breaks are kept", "第一行\n第二行", 100, {"第一行", "第二行"}},
        {"an empty line stays", "a\n\nb", 100, {"a", "", "b"}},
        {"closing punctuation stays on its line", "一二三四五，六", 50, {"一二三四", "五，六"}},
        {"mixed text", "吃apple吗", 60, {"吃apple", "吗"}},
        {"no space at a line's start", "ab cd ef", 50, {"ab cd", "ef"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width, Monospace), c.lines) << c.name;
}

TEST(TextLayout, EveryLineFitsWhenCharactersDo) {
    const std::string text = "你好！我是番茄。今天想吃一个苹果，再来一杯牛奶，可以吗？ Hello tomato table!";
    for (int width : {30, 70, 120, 400})
        for (const auto& line : WrapText(text, width, Monospace)) EXPECT_LE(Monospace(line), width + 10) << line;
}

// The measuring a wrap does grows with the text, never with its square:
// whatever the words, each character is measured within at most a couple of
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

}  // namespace
}  // namespace eng
