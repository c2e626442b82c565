#include "engine/sim/Words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(Words, SplitAtSpacesOutsideQuotes) {
    struct WordCase {
        std::string line;
        bool closed;
        std::vector<std::string> texts;
        std::vector<bool> quoted;
    };
    const std::vector<WordCase> cases = {
        {"", true, {}, {}},
        {"  tap   Board/#1  ", true, {"tap", "Board/#1"}, {false, false}},
        {"text Title \"Hello table\"", true, {"text", "Title", "Hello table"}, {false, false, true}},
        {"log \"say \\\"hi\\\"\"", true, {"log", "say \"hi\""}, {false, true}},
        {"a \"\" b", true, {"a", "", "b"}, {false, true, false}},
        {"text Title \"unclosed", false, {}, {}},
        {"text Title \"ends in \\\"", false, {}, {}},
        // Escapes in a quoted word; outside quotes a backslash is a character.
        {"log \"a\\nb\\r\\tc\"", true, {"log", "a\nb\r\tc"}, {false, true}},
        {"log \"\\x41\\x7f\\xFF\\x00\"", true, {"log", std::string("A\x7f\xff\0", 4)}, {false, true}},
        {"log \"\\x4 \\xg1 \\q \\\\n\"", true, {"log", "x4 xg1 q \\n"}, {false, true}},
        {"log a\\nb", true, {"log", "a\\nb"}, {false, false}},
        {"log \"中文\\x24{x}\"", true, {"log", "中文${x}"}, {false, true}},
    };
    for (auto& c : cases) {
        std::vector<eng::sim::Word> words;
        ASSERT_EQ(eng::sim::SplitWords(c.line, words), c.closed) << c.line;
        if (!c.closed) continue;
        ASSERT_EQ(words.size(), c.texts.size()) << c.line;
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.texts[i]) << c.line;
            EXPECT_EQ(words[i].quoted, c.quoted[i]) << c.line;
        }
    }
    // A word's end is just past it (past the closing quote), so a check can take the rest of the line.
    std::vector<eng::sim::Word> words;
    ASSERT_TRUE(eng::sim::SplitWords("field A.b {\"x\": 1}", words));
    EXPECT_EQ(words[1].end, 9u);
    ASSERT_TRUE(eng::sim::SplitWords("log \"a b\" x", words));
    EXPECT_EQ(words[1].end, 9u);
    EXPECT_EQ(eng::sim::StripComment("tap #0/Title # the first root"), "tap #0/Title ");
    EXPECT_EQ(eng::sim::StripComment("echo \"# kept\" and#kept"), "echo \"# kept\" and#kept");
}

// A number is the whole word or nothing: a line never runs on a number read
// from half a word, an infinity, or a value that wrapped around.
TEST(Words, NumbersAreWholeWords) {
    struct NumberCase {
        std::string word;
        bool isInt;
        long long asInt;
        bool isFloat;
        float asFloat;
    };
    const std::vector<NumberCase> cases = {
        {"12", true, 12, true, 12.0f},
        {"-3", true, -3, true, -3.0f},
        {"0.5", false, 0, true, 0.5f},
        {"1e-3", false, 0, true, 1e-3f},
        {"12x", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"x", false, 0, false, 0},
        {"99999999999999999999", false, 0, true, 1e20f},
        {"1e39", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"nan", false, 0, false, 0},
    };
    for (auto& c : cases) {
        long long i = 0;
        float f = 0;
        EXPECT_EQ(eng::sim::ParseInt(c.word, i), c.isInt) << c.word;
        if (c.isInt) {
            EXPECT_EQ(i, c.asInt) << c.word;
        }
        EXPECT_EQ(eng::sim::ParseFloat(c.word, f), c.isFloat) << c.word;
        if (c.isFloat) {
            EXPECT_FLOAT_EQ(f, c.asFloat) << c.word;
        }
    }

    // A seed is any unsigned 64-bit number in decimal, and nothing else.
    const std::vector<std::pair<std::string, bool>> seeds = {
        {"0", true}, {"18446744073709551615", true}, {"18446744073709551616", false},
        {"-1", false}, {"+1", false}, {"", false}, {"12 ", false}, {"0x10", false},
    };
    for (auto& [word, ok] : seeds) {
        uint64_t v = 1;
        EXPECT_EQ(eng::sim::ParseSeed(word, v), ok) << word;
    }
    uint64_t v = 0;
    ASSERT_TRUE(eng::sim::ParseSeed("18446744073709551615", v));
    EXPECT_EQ(v, UINT64_MAX);

    // "#N" is a child index; anything else in a path is a name.
    const std::vector<std::pair<std::string, int>> indices = {
        {"#0", 0}, {"#12", 12}, {"#", -1}, {"#-1", -1}, {"#3a", -1}, {"3", -1}, {"#99999999999", -1},
    };
    for (auto& [word, index] : indices) EXPECT_EQ(eng::sim::ChildIndex(word), index) << word;
    EXPECT_EQ(eng::sim::Trim(" \t tap Title \n"), "tap Title");
}
