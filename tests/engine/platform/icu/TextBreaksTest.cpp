// The desktop's breaker (ICU) against Unicode's conformance files.
#include "engine/platform/common/TextBreaks.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/common/BreakTestFile.h"

namespace {

TEST(IcuTextBreaks, LineBreaksAsTheConformanceFileSaysButForOurTailorings) {
    // Only the line breaks are handed over; clusters are checked in the next test.
    tt_test::CheckLineBreakConformance([](const std::u32string& s) { return eng::FindTextBreaks(s, "zh").lineBreak; });
}

TEST(IcuTextBreaks, ClustersAsTheConformanceFileSays) {
    const auto cases = tt_test::ReadBreakCases(tt_test::kUnicodeTestDir + "GraphemeBreakTest.txt");
    // With no cases the loop below would pass without checking anything, so the test reports
    // itself skipped.
    if (cases.empty()) GTEST_SKIP() << tt_test::kUnicodeTestDir << "GraphemeBreakTest.txt is missing (Debian's unicode-data)";
    for (const auto& c : cases) {
        const std::vector<bool> got = eng::FindTextBreaks(c.text, "zh").clusterStart;
        // Shows the text and the result for each case that differs, and goes on to the rest.
        EXPECT_TRUE(tt_test::Mismatches(c, got).empty()) << tt_test::Describe(c, got);
    }
}

}  // namespace
