#include "engine/sim/Scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScenarioCases.h"
#include "SimFixture.h"
#include "engine/assets/Statics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/base/TestFiles.h"

using eng::sim::Scenario;
using simtest::Answers;
using simtest::MainConfig;
using simtest::Options;
using simtest::ProbeConfig;

using simtest::Case;
using simtest::RunCases;
using simtest::TempDir;

// Lines that run other lines or name files: if, include, dump and shot
// paths, and the bound on what includes read.

// if CHECK then COMMAND: the command runs, and counts, only when the check
// holds; a check that cannot be read fails the line either way.
TEST(Scenario, IfRunsItsCommandOnlyWhenTheCheckHolds) {
    Scenario s(Options(ProbeConfig));
    RunCases(s, {
        {"start", "ok"},
        {"if exists Nowhere then tap Go", "ok"},
        {"expect text Counter \"0\"", "ok"},
        {"if exists Go then tap Go", "ok"},
        {"expect text Counter \"1\"", "ok"},
        {"if text Counter \"1\" then tap Go", "ok"},
        {"if text Counter \"1\" then tap Go", "ok"},
        {"expect text Counter \"2\"", "ok"},
        {"if field Probe.clicks 2 then expect text Counter \"2\"", "ok"},
        {"if field Probe.clicks 2 then expect text Counter \"9\"", "fail: expected \"9\", found \"2\""},
        {"if field Probe.clicks 2 then tap Nowhere", "fail: no object at Nowhere"},
        {"if field Probe.clicks 2 then echo two ${Probe.clicks}", "two 2"},
        {"if exists Go then", "fail: usage: if CHECK then COMMAND ..."},
        {"if exists Go tap Go", "fail: usage: if CHECK then COMMAND ..."},
        {"if \"then\" exists Go then tap Go", "fail: unknown check \"then\""},
        {"if wobbly Go then tap Go", "fail: unknown check \"wobbly\""},
        {"if scene x then tap Go", "fail: usage: expect scene N"},
        {"if exists Go then bogus", "fail: unknown command \"bogus\""},
    });
    // Checks that hold count; a skipped command and the if itself do not.
    EXPECT_EQ(s.Passed(), 4);
    EXPECT_EQ(s.Failed(), 8);
}

// include FILE runs another file's lines in place, relative to the file that
// includes it; each of its lines counts and reports as its own.
TEST(Scenario, IncludeRunsAFilesLinesInPlace) {
    const auto dir = TempDir("include");
    std::filesystem::create_directories(dir / "steps");
    std::ofstream(dir / "steps" / "click.scn") << "# one click\ntap Go\nexpect text Counter \"${Probe.clicks}\"\necho clicked\n";
    std::ofstream(dir / "steps" / "twice.scn") << "include click.scn\ninclude click.scn\n";
    std::ofstream(dir / "steps" / "bad.scn") << "expect text Counter \"99\"\ntap Nowhere\nexpect scene 0\n";
    std::ofstream(dir / "steps" / "loop.scn") << "include loop.scn\n";
    const auto file = (dir / "t.scn").string();
    std::ofstream(file) << "start\n"
                           "include steps/click.scn\n"
                           "include steps/twice.scn\n"
                           "expect text Counter \"3\"\n"
                           "include steps/bad.scn\n"
                           "include steps/absent.scn\n";
    Scenario s(Options(ProbeConfig));
    std::ostringstream out;
    EXPECT_FALSE(s.RunFile(file, out));
    const std::string bad = (dir / "steps" / "bad.scn").string();
    EXPECT_EQ(out.str(), "clicked\nclicked\nclicked\n" + file + ":5: include steps/bad.scn: " + bad +
                             ":1: expect text Counter \"99\": expected \"99\", found \"3\"; " + bad +
                             ":2: tap Nowhere: no object at Nowhere\n" + file + ":6: include steps/absent.scn: " +
                             (dir / "steps" / "absent.scn").string() + ": cannot be read\n" +
                             "5 passed, 3 failed\n");

    // A file that includes itself stops at the nesting limit, with one failure per level.
    auto options = Options(ProbeConfig);
    options.folder = dir.string();
    Scenario looping(options);
    std::string answer;
    EXPECT_FALSE(looping.RunLine("include steps/loop.scn", answer));
    EXPECT_NE(answer.find("includes nested deeper than 8"), std::string::npos) << answer;
    EXPECT_EQ(looping.Failed(), 1);
    // Only regular files: a folder (or a device) would read without end.
    EXPECT_FALSE(looping.RunLine("include steps", answer));
    EXPECT_EQ(answer, "fail: " + (dir / "steps").string() + ": cannot be read");
    std::filesystem::remove_all(dir);
}

// The files a scenario names (include, dump) are relative to the file that
// names them and stay in the scenario's folder; a shot is a plain name.
TEST(Scenario, PathsStayInTheScenariosFolder) {
    const auto dir = TempDir("paths");
    const auto scenarios = dir / "scenarios";
    std::filesystem::create_directories(scenarios / "steps");
    std::filesystem::create_directories(scenarios / "sub");
    std::ofstream(dir / "secret.scn") << "echo the secret\n";
    std::ofstream(scenarios / "steps" / "ok.scn") << "echo fine\n";
    std::ofstream(scenarios / "steps" / "up.scn") << "include ../sub/near.scn\n";
    std::ofstream(scenarios / "steps" / "out.scn") << "include ../../secret.scn\n";
    std::ofstream(scenarios / "sub" / "near.scn") << "echo near\n";
    std::filesystem::create_symlink(dir / "secret.scn", scenarios / "link.scn");
    const std::string folder = scenarios.string();
    const std::string outside = ": outside the scenario's folder " + folder;
    const std::string absolute = ": a scenario names its files relative to its own folder";
    const struct {
        std::string line, answer;
    } cases[] = {
        {"include steps/ok.scn", "fine"},
        {"include ./steps/../steps/ok.scn", "fine"},
        // Relative to the including file, inside the top file's folder.
        {"include steps/up.scn", "near"},
        {"include steps/out.scn", "fail: " + (scenarios / "steps" / "out.scn").string() +
                                      ":1: include ../../secret.scn: \"../../secret.scn\"" + outside},
        {"include ../secret.scn", "fail: \"../secret.scn\"" + outside},
        {"include sub/../../secret.scn", "fail: \"sub/../../secret.scn\"" + outside},
        {"include link.scn", "fail: \"link.scn\"" + outside},
        {"include " + (dir / "secret.scn").string(), "fail: " + nlohmann::json((dir / "secret.scn").string()).dump() + absolute},
        {"include /dev/zero", "fail: \"/dev/zero\"" + absolute},
        {"dump sub/state.json", "ok"},
        {"dump ../state.json", "fail: \"../state.json\"" + outside},
        {"dump /tmp/state.json", "fail: \"/tmp/state.json\"" + absolute},
        {"start", "ok"},
        {"shot plain", "ok"},
        {"shot ../up", "fail: \"../up\": a shot is named by a plain file name, without folders"},
        {"shot sub/down", "fail: \"sub/down\": a shot is named by a plain file name, without folders"},
        {"shot /abs", "fail: \"/abs\": a shot is named by a plain file name, without folders"},
        {"shot ..", "fail: \"..\": a shot is named by a plain file name, without folders"},
    };
    std::ostringstream script;
    for (const auto& c : cases) script << c.line << "\n";
    std::ofstream(scenarios / "t.scn") << script.str();
    // Each line's answer, as the file runs them (the shot hook notes its names).
    std::vector<std::string> shots;
    auto options = Options(ProbeConfig);
    options.shot = [&](eng::App&, const std::string& name) { shots.push_back(name); };
    Scenario s(options);
    std::ostringstream out;
    s.RunFile((scenarios / "t.scn").string(), out);
    std::istringstream back(out.str());
    std::vector<std::string> printed;
    for (std::string l; std::getline(back, l);) printed.push_back(l);
    int number = 0;
    size_t next = 0;
    for (const auto& c : cases) {
        ++number;
        const std::string answer = c.answer.rfind("fail: ", 0) == 0
                                       ? (scenarios / "t.scn").string() + ":" + std::to_string(number) + ": " + c.line +
                                             ": " + c.answer.substr(6)
                                       : c.answer;
        if (c.answer == "ok") continue;
        ASSERT_LT(next, printed.size()) << c.line;
        EXPECT_EQ(printed[next++], answer) << c.line;
    }
    EXPECT_TRUE(std::filesystem::exists(scenarios / "sub" / "state.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "state.json"));
    EXPECT_EQ(shots, std::vector<std::string>{"plain"});
    std::filesystem::remove_all(dir);
}

// However a file includes itself, a run reads a bounded number of included
// files, fails fast saying so, and its report stays short.
TEST(Scenario, IncludesHaveABoundInAll) {
    const auto dir = TempDir("bound");
    {
        std::ofstream self(dir / "self.scn");
        for (int i = 0; i < 6; ++i) self << "include self.scn\n";
    }
    std::ofstream(dir / "t.scn") << "include self.scn\ninclude self.scn\necho after\n";
    Scenario s(Options(ProbeConfig));
    std::ostringstream out;
    EXPECT_FALSE(s.RunFile((dir / "t.scn").string(), out));
    const std::string text = out.str();
    EXPECT_NE(text.find("more than 10000 included files in one run"), std::string::npos) << text.substr(0, 2000);
    // The second include fails at once; the lines after it still run.
    EXPECT_NE(text.find((dir / "t.scn").string() + ":2: include self.scn: more than 10000 included files in one run\n"),
              std::string::npos)
        << text.substr(0, 2000);
    EXPECT_NE(text.find("\nafter\n"), std::string::npos);
    EXPECT_LT(text.size(), 100000u);
    std::filesystem::remove_all(dir);
}
