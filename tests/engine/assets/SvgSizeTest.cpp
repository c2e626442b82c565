/*
 * Checks the size an SVG declares on its root element, first from text in memory and then from a
 * file. Width and height are used when both are usable numbers, otherwise the last two viewBox
 * numbers, otherwise there is no result.
 */
#include "engine/assets/SvgSize.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

using eng::DeclaredSvgSize;

namespace {

TEST(SvgSize, ReadsTheRootElementsDeclaredSize) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::pair<double, double>> want;
    };
    // The fallback takes both numbers from the viewBox and does not mix sources: with `height="7"
    // viewBox="0 0 3 4"` and no width, the answer is 3 by 4, not 3 by 7. Sizes that are negative
    // or overflow a double, such as 1e999, count as undeclared.
    const Case cases[] = {
        {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="500" viewBox="0 0 9 5">)",
         std::pair{900.0, 500.0}},
        {"px units", R"(<svg width="30000px" height='30000px'>)", std::pair{30000.0, 30000.0}},
        {"viewBox only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><path/></svg>)",
         std::pair{36.0, 36.0}},
        {"viewBox with commas", R"(<svg viewBox="0,0,640,480">)", std::pair{640.0, 480.0}},
        {"percentages fall back to the viewBox", R"(<svg width="100%" height="100%" viewBox="0 0 12 8">)",
         std::pair{12.0, 8.0}},
        {"after a declaration and a comment", "<?xml version=\"1.0\"?>\n<!-- a -->\n<svg width=\"10\" height=\"20\">",
         std::pair{10.0, 20.0}},
        {"stroke-width is not the width", R"(<svg stroke-width="5" height="7" viewBox="0 0 3 4">)", std::pair{3.0, 4.0}},
        {"an <svgx> tag is not the root", R"(<svgx width="1" height="1"/><svg width="2" height="3">)", std::pair{2.0, 3.0}},
        {"nothing declared", R"(<svg><path/></svg>)", std::nullopt},
        {"no svg at all", "hello", std::nullopt},
        {"cut inside the tag", R"(<svg width="900" height="5)", std::nullopt},
        {"negative viewBox size", R"(<svg viewBox="0 0 -5 5">)", std::nullopt},
        {"junk numbers", R"(<svg width="1e999" height="x" viewBox="0 0 1e999 3">)", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = DeclaredSvgSize(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (!got) continue;
        EXPECT_DOUBLE_EQ(got->w, c.want->first) << c.what;
        EXPECT_DOUBLE_EQ(got->h, c.want->second) << c.what;
    }
}

TEST(SvgSize, ReadsOnlyTheHeadOfAFile) {
    const std::string path = "/tmp/tt-svgsize-" + std::to_string(::getpid()) + ".svg";
    {
        std::ofstream out(path);
        // 1 << 20 is 1048576 spaces, so the closing tag lies a megabyte behind the size.
        out << R"(<svg width="30000" height="30000">)" << std::string(1 << 20, ' ') << "</svg>";
    }
    auto got = eng::DeclaredSvgSizeOfFile(path);
    // Removed before the assertions, so a failed one leaves no file behind; the last check also
    // needs it gone.
    std::remove(path.c_str());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->w, 30000);
    EXPECT_FALSE(eng::DeclaredSvgSizeOfFile(path));
}

}  // namespace
