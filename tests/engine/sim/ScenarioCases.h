#pragma once
// What the scenario runner's tests share: a table of lines and the answers
// they must get, and a fresh folder of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/sim/Scenario.h"

namespace simtest {

struct Case {
    std::string line;
    std::string answer;        // exact, or a prefix when `prefix` is set
    bool prefix = false;
};

// Runs the cases in order in one app run; each answer must match.
inline void RunCases(eng::sim::Scenario& s, const std::vector<Case>& cases) {
    for (auto& c : cases) {
        std::string a;
        s.RunLine(c.line, a);
        if (c.prefix) EXPECT_EQ(a.substr(0, c.answer.size()), c.answer) << "line: " << c.line << "\nanswer: " << a;
        else EXPECT_EQ(a, c.answer) << "line: " << c.line;
    }
}

// An empty folder under the system's temporary folder, named for the test.
inline std::filesystem::path TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("tt-sim-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace simtest
