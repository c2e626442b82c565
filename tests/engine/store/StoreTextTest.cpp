/*
 * Checks the text form of a store as a round trip and then fault by fault. Maps of numbers and
 * texts go through Write, and Read must give them back with an empty damage message. Hand-made or
 * cut texts must instead give a message naming the fault, along with the values read before it.
 * KeyFits is checked on its own, for the keys that the line format cannot hold.
 */
#include "engine/store/StoreText.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// What a writer makes, a reader takes back whole, wherever the text is kept.
TEST(StoreText, WhatIsWrittenReadsBackWhole) {
    // The key "check x" begins like the check line, so its line "check x=2" must still be read as
    // a value.
    const std::map<std::string, int32_t> values{{"points", 120}, {"props3", 1}, {"anger", -5}, {"check x", 2}};
    const std::string text = StoreText::Write(values);
    // The map sorts its keys, so anger comes first although points was listed first. A search from
    // the back limited to position 0 matches just the start of the text.
    EXPECT_EQ(text.rfind("tomato-table-store 1\nanger=-5\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 4), "end\n");
    const StoreText::Contents back = StoreText::Read(text);
    EXPECT_EQ(back.values, values);
    EXPECT_EQ(back.damage, "");
    EXPECT_EQ(StoreText::Read(StoreText::Write({})).damage, "");
}

TEST(StoreText, ADamagedTextSaysWhereAndKeepsWhatCameBefore) {
    const std::string good = StoreText::Write({{"a", 1}, {"b", 2}});
    struct Case {
        const char* name;
        std::string text;
        std::map<std::string, int32_t> values;
        std::string damage;  // a part of the message
    } cases[] = {
        {"empty", "", {}, "empty file"},
        {"cut in a line", good.substr(0, good.find("b=") + 1), {{"a", 1}}, "line 3: cut off"},
        {"no end line", good.substr(0, good.find("end")), {{"a", 1}, {"b", 2}}, "cut off after line 4"},
        {"a bad number", "tomato-table-store 1\na=1\nb=x\nend\n", {{"a", 1}}, "line 3: bad number"},
        {"a key twice", "tomato-table-store 1\na=1\na=2\nend\n", {{"a", 1}}, "key \"a\" twice"},
        {"another header", "other 1\na=1\nend\n", {}, "line 1: not a store header"},
        {"a check that does not match", "tomato-table-store 1\na=1\ncheck 00000000\nend\n", {{"a", 1}}, "check line"},
        {"text after the end", good + "a=3\n", {{"a", 1}, {"b", 2}}, "text after the end line"},
    };
    for (const Case& c : cases) {
        const StoreText::Contents r = StoreText::Read(c.text);
        EXPECT_EQ(r.values, c.values) << c.name;
        EXPECT_NE(r.damage.find(c.damage), std::string::npos) << c.name << ": " << r.damage;
    }
    // Windows line ends and a text from before the check line are whole.
    std::string crlf;
    // The check line was made from text with bare line feeds, so it must still match once a
    // carriage return stands before each.
    for (char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(StoreText::Read(crlf).damage, "");
    EXPECT_EQ(StoreText::Read("tomato-table-store 1\na=1\nend\n").damage, "");
}

// A key may hold a text (a remembered file); numbers and texts share one
// sorted run of lines, and a text written before texts existed reads as before.
TEST(StoreText, TextsReadBackWhateverTheyHold) {
    const std::map<std::string, int32_t> values{{"fullscreen", 1}, {"windowWidth", 600}};
    const std::map<std::string, std::string> texts{
        {"font", "/usr/share/fonts/wqy-microhei.ttc"},
        {"odd", "a \"quoted\" \\ back\\slash\nnew line\r\n="},
        {"empty", ""},
        {"番茄", "字体"},
    };
    const std::string text = StoreText::Write(values, texts);
    // The leading line break is the header's own, as "empty" sorts first. Then font comes before
    // fullscreen, a text directly followed by a number.
    EXPECT_NE(text.find("\nempty=\"\"\nfont=\"/usr/share/fonts/wqy-microhei.ttc\"\nfullscreen=1\n"), std::string::npos) << text;
    const StoreText::Contents back = StoreText::Read(text);
    EXPECT_EQ(back.damage, "");
    EXPECT_EQ(back.values, values);
    EXPECT_EQ(back.texts, texts);

    const struct {
        const char* name;
        std::string line;
    } bad[] = {
        {"no closing quote", "font=\"/usr/share"},
        {"a bare quote inside", "font=\"a\"b\""},
        {"an unknown escape", "font=\"a\\tb\""},
        {"an escape at the end", "font=\"a\\\""},
        {"a lone quote", "font=\""},
    };
    for (const auto& c : bad) {
        const StoreText::Contents r = StoreText::Read("tomato-table-store 1\na=1\n" + c.line + "\nend\n");
        EXPECT_NE(r.damage.find("line 3: bad text"), std::string::npos) << c.name << ": " << r.damage;
        EXPECT_EQ(r.values, (std::map<std::string, int32_t>{{"a", 1}})) << c.name;
        EXPECT_TRUE(r.texts.empty()) << c.name;
    }
    // A key is one name across both kinds: a number may not reuse the key of a text.
    EXPECT_NE(StoreText::Read("tomato-table-store 1\nfont=\"x\"\nfont=2\nend\n").damage.find("key \"font\" twice"),
              std::string::npos);
}

TEST(StoreText, KeysThatWouldBreakTheTextDoNotFit) {
    // An equals sign ends the key and a line break ends the line, so a key with either would read
    // back as something else.
    for (const char* bad : {"", "a=b", "a\nb", "a\rb"}) EXPECT_FALSE(StoreText::KeyFits(bad)) << bad;
    for (const char* ok : {"points", "check x", "道具"}) EXPECT_TRUE(StoreText::KeyFits(ok)) << ok;
}

}  // namespace
