// The command line of tomato-sim, run as a child process over the fixture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/sim/SimFixture.h"
#include "engine/sim/Scenario.h"

namespace {

// The status stays -1 when the command could not be started or did not exit normally; out holds
// standard output alone.
struct SimResult {
    int status = -1;
    std::string out;
};

// Runs the tool through the shell and collects its output. The pipe from popen goes one way, so
// the input is first written to a file and redirected. The process id in the folder name keeps
// test processes running side by side apart.
SimResult Sim(const std::string& args, const std::string& input = "") {
    const auto dir = std::filesystem::temp_directory_path() / ("tt-simcli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto in = (dir / "in.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command reads it.
    std::ofstream(in) << input;
    const std::string cmd = std::string(TT_SIM_PATH) + " " + args + " < " + in + " 2>/dev/null";
    SimResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Assets() { return "--assets " + simtest::FixtureDir(); }

}  // namespace

TEST(TomatoSim, StdinAnswersEachLineAtOnce) {
    // Five lines give five answers: the echo answers with its value alone, the comment line with
    // ok. The failed third line does not stop the later ones, but it turns the exit status to 1.
    const SimResult r = Sim(Assets() + " -", "start\nexpect text Title \"Hello table\"\nexpect scene 1\necho ${sprite Board/#1}\n# x\n");
    EXPECT_EQ(r.out, "ok\nok\nfail: expected scene 1, found scene 0\npear\nok\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Sim(Assets() + " -", "start\nexpect scene 0\n").status, 0);
}

TEST(TomatoSim, HostOptionAndStoreFileAcrossFiles) {
    const auto dir = std::filesystem::temp_directory_path() / ("tt-simcli-store-" + std::to_string(::getpid()));
    // A store left by an earlier run would let the second file pass without the first, so the
    // folder is emptied.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto first = (dir / "first.scn").string(), second = (dir / "second.scn").string();
    std::ofstream(first) << "store best 4\nstart\nexpect norequest\n";
    std::ofstream(second) << "start\nexpect store best 4\n";
    const std::string store = "--store " + (dir / "store.txt").string();
    // Both files share one store: the first writes best 4 and the second must find it. Each file
    // prints its own tally.
    SimResult r = Sim(Assets() + " " + store + " " + first + " " + second);
    EXPECT_EQ(r.out, "1 passed, 0 failed\n1 passed, 0 failed\n");
    EXPECT_EQ(r.status, 0);
    // Without --store every file starts from an empty memory store.
    r = Sim(Assets() + " " + second);
    EXPECT_EQ(r.status, 1);
    r = Sim(Assets() + " --host none " + first);
    // The failed expectation is the third line of first.scn, after store and start, and the
    // message must name that place.
    EXPECT_NE(r.out.find("first.scn:3: expect norequest: the host is none"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(TomatoSim, BadCommandLinesStopWithAClearMessage) {
    for (const std::string& args : std::vector<std::string>{"--bogus x.scn", "--host sometimes x.scn", "--store", "", Assets() + " no-such-file.scn"}) {
        const SimResult r = Sim(args);
        // Status 2 marks a command that could not be carried out, apart from the 1 of a failed
        // expectation. The message itself goes unread, as Sim drops standard error.
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(TomatoSim, HelpPrintsTheRunnersTables) {
    const SimResult r = Sim("help");
    EXPECT_EQ(r.status, 0);
    // Comparing with the runner's own text means new commands need no change here. An extra word
    // after help is refused.
    EXPECT_EQ(r.out, eng::sim::Scenario::Help());
    EXPECT_EQ(Sim("help me").status, 2);
}

// A bot game resumed from a stored level is judged by the levels left to it,
// and its line names the level it started from.
TEST(TomatoSim, BotResumedFromAStoredLevelPlaysTheLevelsLeft) {
    const auto dir = std::filesystem::temp_directory_path() / ("tt-simbot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string store = (dir / "store.txt").string();
    struct Case {
        int level;
        const char* want;
    };
    // The two counts add up to 6: from level 5 one is left, from level 6 none, and that still
    // exits with 0. The spaces round the wanted words keep levels=1 from matching a longer number.
    for (const Case& c : {Case{5, " from_level=5 levels=1 "}, Case{6, " from_level=6 levels=0 "}}) {
        // The file is written anew for each case, so nothing the previous bot saved carries over.
        std::ofstream(store) << "tomato-table-store 1\nlevel=" << c.level << "\npoints=30\nend\n";
        const SimResult r = Sim("bot --strategy perfect --seed 9 --store " + store);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.want), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(dir);
}

// The kill test's moments: the bot says where it dies, then dies by SIGKILL.
TEST(TomatoSim, BotDiesAtTheFrameItWasGiven) {
    // The shell that runs the bot reports its death by SIGKILL as 128 + 9.
    const int killed = 128 + SIGKILL;
    SimResult r = Sim("bot --strategy ending=1 --seed 1 --die-at-frame 40");
    EXPECT_EQ(r.status, killed);
    EXPECT_EQ(r.out, "died at frame 40 in phase start\n");
    // With a phase given, only the phase in the line is checked, not the frame number.
    r = Sim("bot --strategy ending=1 --seed 1 --die-at-frame 1 --die-in-phase anger-max");
    EXPECT_EQ(r.status, killed);
    EXPECT_NE(r.out.find(" in phase anger-max\n"), std::string::npos) << r.out;
    // Each of these must be refused: a phase or a write without a frame or save count, an unknown
    // phase, a count of 0, a missing value, and a frame together with a save.
    for (const std::string& args : std::vector<std::string>{"bot --die-in-phase play", "bot --die-at-frame 9 --die-in-phase lunch",
                                                            "bot --die-at-frame 0", "bot --die-at-save 0",
                                                            "bot --die-on-write level", "bot --die-at-save 1 --die-on-write",
                                                            "bot --die-at-frame 5 --die-at-save 5"}) {
        r = Sim(args);
        EXPECT_EQ(r.status, 2) << args;
    }
}

// Inside a write: the bot names the write and what the last flush stored,
// which holds none of that frame's writes (anger max's anger 10 and ending 1
// are written in one frame).
TEST(TomatoSim, BotDiesInsideTheWriteItWasGiven) {
    const int killed = 128 + SIGKILL;
    struct Case {
        std::string args;
        std::string died;     // the first line, up to " after frame"
        std::string flushed;  // words the second line holds
        std::string absent;   // a word it must not hold
    };
    // In the first two rows the bot dies on either write of one frame, so the flushed line still
    // says anger=9 and lacks the other write. By the wipe that frame has been flushed, so ending=1
    // is there and anger=9 is gone. The star lets props* match props2, and an empty string skips
    // that check.
    const std::vector<Case> cases{
        {"--strategy ending=1 --die-at-save 1 --die-on-write anger=10", "died at save 1 (anger=10) in phase play",
         " anger=9", "ending="},
        {"--strategy ending=1 --die-at-save 1 --die-on-write ending=1", "died at save 1 (ending=1) in phase play",
         " anger=9", "anger=10"},
        {"--strategy ending=1 --die-at-save 1 --die-on-write wipe", "died at save 1 (wipe) in phase anger-max",
         " ending=1", "anger=9"},
        {"--strategy perfect --die-at-save 3 --die-on-write props*", "died at save 3 (props2=", "", "level=1"},
        {"--strategy perfect --die-at-save 1 --die-on-write level", "died at save 1 (level=1) in phase play", "",
         "level=1"},
        {"--strategy perfect --die-at-save 2 --die-in-phase start", "died at save 2 (props", " points=", ""},
    };
    for (const Case& c : cases) {
        const SimResult r = Sim("bot --seed 1 " + c.args);
        EXPECT_EQ(r.status, killed) << c.args << "\n" << r.out;
        const size_t eol = r.out.find('\n');
        ASSERT_NE(eol, std::string::npos) << c.args << ": " << r.out;
        // Only the start is compared, as the rest of the line carries the frame number.
        EXPECT_EQ(r.out.compare(0, c.died.size(), c.died), 0) << c.args << ": " << r.out;
        const std::string flushed = r.out.substr(eol + 1);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(flushed.rfind("flushed:", 0), 0u) << c.args << ": " << r.out;
        if (!c.flushed.empty()) {
            EXPECT_NE(flushed.find(c.flushed), std::string::npos) << c.args << ": " << r.out;
        }
        if (!c.absent.empty()) {
            EXPECT_EQ(flushed.find(c.absent), std::string::npos) << c.args << ": " << r.out;
        }
    }
}
