// The SDL test program's main: before any test runs, a run that needs a
// display and has none starts again inside xvfb-run (WindowFixture.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/platform/sdl/WindowFixture.h"

namespace {

bool AnyWindowTestSelected() {
    const std::string filter = ::testing::GTEST_FLAG(filter);
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const auto* suite = unit->GetTestSuite(i);
        if (std::string(suite->name()) != windowtest::kSuite) continue;
        for (int j = 0; j < suite->total_test_count(); ++j)
            if (windowtest::FilterSelects(filter, std::string(suite->name()) + "." + suite->GetTestInfo(j)->name())) return true;
    }
    return false;
}

// This very program, with the arguments it was given, inside a virtual
// display. Returns only when xvfb-run cannot be started.
void RunAgainInXvfb(const std::vector<std::string>& args) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    self[n] = '\0';
    std::vector<std::string> line{"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset", self};
    line.insert(line.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    for (std::string& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv(windowtest::kRerunMark, "1", 1);
    // SDL unloads the X11 libraries on SDL_Quit; what they leave cannot be named for a suppression.
    ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    std::printf("no DISPLAY: running again inside xvfb-run\n");
    std::fflush(stdout);
    ::execvp("xvfb-run", argv.data());
    ::unsetenv(windowtest::kRerunMark);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);
    if (!windowtest::HaveDisplay() && !std::getenv(windowtest::kRerunMark) && !::testing::GTEST_FLAG(list_tests) &&
        AnyWindowTestSelected())
        RunAgainInXvfb(args);
    return RUN_ALL_TESTS();
}
