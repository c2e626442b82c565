// The browser build's line breaking against Debian's libunibreak itself: the
// same opportunities after every character, on every text the game ships
// and on random mixes of characters of every class.
#include "engine/platform/web/unibreak/LineBreak.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

extern "C" {
#include <linebreak.h>
}

#include "tests/engine/base/TestFiles.h"

namespace {

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The two answers for `text`, as "position: ours / libunibreak's" on the first difference.
std::string Difference(const std::u32string& text) {
    std::vector<char> ours(text.size()), theirs(text.size());
    const auto* s = reinterpret_cast<const uint32_t*>(text.data());
    eng::unibreak::SetLinebreaks(s, text.size(), ours.data());
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(s), text.size(), "zh", theirs.data());
    for (size_t i = 0; i < text.size(); ++i)
        if (ours[i] != theirs[i]) {
            std::ostringstream o;
            o << "after code point " << i << " of";
            for (char32_t c : text) o << " U+" << std::hex << uint32_t(c);
            o << ": ours " << int(ours[i]) << ", libunibreak " << int(theirs[i]);
            return o.str();
        }
    return "";
}

void Strings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    else if (j.is_structured())
        for (const auto& v : j) Strings(v, out);
}

TEST(WebLineBreak, BreaksEveryShippedTextWhereLibunibreakDoes) {
    init_linebreak();
    std::vector<std::string> texts;
    const std::filesystem::path assets = TT_ASSETS_DIR;
    for (const auto& e : std::filesystem::directory_iterator(assets / "scenes")) Strings(ReadJson(e.path()), texts);
    std::ifstream say(assets / "resources" / "ConfigSay.txt");
    for (std::string line; std::getline(say, line);) texts.push_back(line);
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& t : texts) EXPECT_EQ(Difference(Decode(t)), "") << t;
}

TEST(WebLineBreak, BreaksRandomMixesOfEveryClassWhereLibunibreakDoes) {
    init_linebreak();
    // A character or two of every class: brackets and quotes (the Chinese
    // curly ones are tailored), glue, non-starters, marks, spaces, line ends,
    // digits, letters, ideographs, Hangul, a zero-width space, a word joiner.
    const std::u32string pool =
        U"([{)]}\"'\u00A0\u17D6!?/,.:;$\u00A3%\u00A20123456789aZ\u05D0\u231A\u4E2D\u6587\u2024-\t\u00B4\u2014\u200B"
        U"\u0300\u0301\u2060\uAC00\uAC01\u1100\u1160\u11A8\u00A7\u0020\u000A\u000D\u000B\u0085\u3041\u30FC\u0E01"
        U"\uE000\u2018\u2019\u201C\u201D\uFF0C\u3002\uFF01\uFF1F\uFF5E\u2026\u3001\u300A\u300B\uFF08\uFF09";
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1), length(1, 14);
    for (int round = 0; round < 200000; ++round) {
        std::u32string text;
        for (size_t n = length(rng); n > 0; --n) text.push_back(pool[pick(rng)]);
        const std::string diff = Difference(text);
        ASSERT_EQ(diff, "") << "round " << round;
    }
}

}  // namespace
