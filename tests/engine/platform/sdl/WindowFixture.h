#pragma once
// The window tests open real windows, so they need a display. The SDL test
// program gets one once, in main (SdlTestMain.cpp): when no DISPLAY is set
// and the tests it was asked to run include a window test, it runs itself
// again, whole, inside xvfb-run, under CTest (`sdl.window`) and on its own
// alike. Tests of other suites never start a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace windowtest {

// The suite every window test belongs to (`TEST_F(Window, ...)`).
inline constexpr const char* kSuite = "Window";
// Set in the run inside xvfb-run, so a display that still fails to appear
// skips the tests instead of starting another run.
inline constexpr const char* kRerunMark = "TT_WINDOW_TESTS_IN_XVFB";

inline bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// `name` ("Suite.Test") against one pattern of a gtest filter: '*' any run
// of characters, '?' any one.
inline bool MatchesPattern(const char* name, const char* pattern, const char* end) {
    if (pattern == end) return *name == '\0';
    if (*pattern == '*') return MatchesPattern(name, pattern + 1, end) || (*name && MatchesPattern(name + 1, pattern, end));
    return *name && (*pattern == '?' || *pattern == *name) && MatchesPattern(name + 1, pattern + 1, end);
}

// Whether any of the ':'-separated patterns in [from, to) matches `name`.
inline bool MatchesAny(const std::string& name, const char* from, const char* to) {
    for (const char* p = from;; ++p)
        if (p == to || *p == ':') {
            if (MatchesPattern(name.c_str(), from, p)) return true;
            if (p == to) return false;
            from = p + 1;
        }
}

// Whether `filter` (gtest's "POSITIVE[-NEGATIVE]" form) selects `name`.
inline bool FilterSelects(const std::string& filter, const std::string& name) {
    const char* begin = filter.c_str();
    const char* end = begin + filter.size();
    const char* dash = begin + std::min(filter.find('-'), filter.size());
    static const char kEvery[] = "*";
    const bool positive = dash == begin ? MatchesAny(name, kEvery, kEvery + 1) : MatchesAny(name, begin, dash);
    return positive && (dash == end || !MatchesAny(name, dash + 1, end));
}

// The fixture of the window tests: a test without a display (none set and
// no xvfb-run to make one) is skipped, saying so.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY, and none from xvfb-run";
    }
};

}  // namespace windowtest
