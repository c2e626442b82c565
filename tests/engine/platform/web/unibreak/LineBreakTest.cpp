// The page's breaker (our own, tested natively) against Unicode's
// conformance files (but for the tailorings both breakers share), and against the desktop's
// breaker (ICU, linked in tt_engine here) on every text the game ships.
#include "engine/platform/web/unibreak/LineBreak.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/common/TextBreaks.h"
#include "tests/engine/base/TestFiles.h"
#include "tests/engine/platform/common/BreakTestFile.h"

namespace {

TEST(WebLineBreak, LineBreaksAsTheConformanceFileSaysButForOurTailorings) {
    tt_test::CheckLineBreakConformance([](const std::u32string& s) { return eng::unibreak::LineBreaksBefore(s); });
}

TEST(WebLineBreak, ClustersAsTheConformanceFileSays) {
    const auto cases = tt_test::ReadBreakCases(tt_test::kUnicodeTestDir + "GraphemeBreakTest.txt");
    if (cases.empty()) GTEST_SKIP() << tt_test::kUnicodeTestDir << "GraphemeBreakTest.txt is missing (Debian's unicode-data)";
    for (const auto& c : cases) {
        const std::vector<bool> got = eng::unibreak::ClusterStarts(c.text);
        EXPECT_TRUE(tt_test::Mismatches(c, got).empty()) << tt_test::Describe(c, got);
    }
}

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

void Strings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    else if (j.is_structured())
        for (const auto& v : j) Strings(v, out);
}

// The page and the window wrap the game's texts alike: both breakers allow
// the same places and find the same characters in every shipped text.
TEST(WebLineBreak, BreaksEveryShippedTextWhereTheDesktopDoes) {
    std::vector<std::string> texts;
    const std::filesystem::path assets = TT_ASSETS_DIR;
    for (const auto& e : std::filesystem::directory_iterator(assets / "scenes")) Strings(ReadJson(e.path()), texts);
    std::ifstream say(assets / "resources" / "ConfigSay.txt");
    for (std::string line; std::getline(say, line);) texts.push_back(line);
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& t : texts) {
        const std::u32string s = Decode(t);
        const eng::TextBreaks desktop = eng::FindTextBreaks(s, "zh");
        EXPECT_EQ(eng::unibreak::LineBreaksBefore(s), desktop.lineBreak) << t;
        EXPECT_EQ(eng::unibreak::ClusterStarts(s), desktop.clusterStart) << t;
    }
}

}  // namespace
