#include "engine/platform/posix/FileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "tests/engine/base/TempDir.h"
#include "engine/base/Log.h"
#include "engine/store/StoreText.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Dir().empty());
        Log::Clear();
    }
    // Every log line that names the store file as damaged.
    std::vector<std::string> DamageLines() const {
        std::vector<std::string> found;
        for (const auto& l : Log::Lines())
            if (l.find(path) != std::string::npos && l.find("damaged") != std::string::npos)
                found.push_back(l);
        return found;
    }
    TempDir dir;
    std::string path = dir.Path("store.txt");
};

TEST_F(FileStoreTest, NewObjectReadsWhatTheLastOneWrote) {
    {
        FileStore s(path);
        s.SetInt("points", 120);
        s.SetInt("props3", -1);
        s.SetInt("points", 121);
        // Keys that look like the file's own lines are still keys.
        s.SetInt("check 0", 3);
        s.SetInt("end", 4);
    }
    FileStore again(path);
    std::map<std::string, int32_t> want{{"points", 121}, {"props3", -1}, {"check 0", 3}, {"end", 4}};
    EXPECT_EQ(again.All(), want);
    again.DeleteAll();
    again.Flush();
    EXPECT_TRUE(FileStore(path).All().empty());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(FileStoreTest, WritesTheDocumentedTextFormat) {
    FileStore s(path);
    s.SetInt("props3", 1);
    s.SetInt("points", 120);
    s.Flush();
    // 02eaa9f2 is zlib's crc32 of the three lines above the check line.
    EXPECT_EQ(ReadFile(path), "tomato-table-store 1\npoints=120\nprops3=1\ncheck 02eaa9f2\nend\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(FileStoreTest, ChangesWaitForTheFlushAndLandInOneRewrite) {
    WriteFile(path, "tomato-table-store 1\nanger=9\nend\n");
    FileStore s(path);
    s.SetInt("anger", 10);
    s.SetInt("ending", 1);
    for (int i = 0; i < 6; ++i) s.SetInt("props" + std::to_string(i), i);
    EXPECT_EQ(s.GetInt("ending"), 1);
    EXPECT_EQ(ReadFile(path), "tomato-table-store 1\nanger=9\nend\n");
    EXPECT_EQ(s.Rewrites(), 0);

    s.Flush();
    EXPECT_EQ(s.Rewrites(), 1);
    EXPECT_EQ(FileStore(path).All(), s.All());
    // Nothing changed since: no rewrite; a value set to what it holds is no change.
    s.Flush();
    s.SetInt("anger", 10);
    s.Flush();
    EXPECT_EQ(s.Rewrites(), 1);
    s.DeleteAll();
    s.Flush();
    EXPECT_EQ(s.Rewrites(), 2);
    EXPECT_TRUE(FileStore(path).All().empty());
}

TEST_F(FileStoreTest, UnflushedChangesAreWrittenWhenTheStoreCloses) {
    {
        FileStore s(path);
        s.SetInt("level", 3);
    }
    EXPECT_EQ(FileStore(path).GetInt("level"), 3);
}

struct QuietCase {
    const char* name;
    const char* text;
};

class QuietFile : public FileStoreTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietFile, LoadsWholeWithoutALogLine) {
    WriteFile(path, GetParam().text);
    const std::map<std::string, int32_t> want{{"points", 120}, {"props3", 1}};
    EXPECT_EQ(FileStore(path).All(), want);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines()[0];
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QuietFile,
    ::testing::Values(
        QuietCase{"Checked", "tomato-table-store 1\npoints=120\nprops3=1\ncheck 02eaa9f2\nend\n"},
        // Written before the check line existed.
        QuietCase{"Unchecked", "tomato-table-store 1\npoints=120\nprops3=1\nend\n"},
        // Copied through a Windows editor: the check covers the lines, not their ends.
        QuietCase{"WindowsLineEnds", "tomato-table-store 1\r\npoints=120\r\nprops3=1\r\ncheck 02eaa9f2\r\nend\r\n"},
        QuietCase{"UncheckedWindowsLineEnds", "tomato-table-store 1\r\npoints=120\r\nprops3=1\r\nend\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStoreTest, CreatesMissingParentFolders) {
    std::string deep = dir.Path("a/b/store.txt");
    FileStore(deep).SetInt("points", 5);
    EXPECT_EQ(FileStore(deep).GetInt("points"), 5);
}

TEST_F(FileStoreTest, LeftoverTemporaryFileIsNeverRead) {
    WriteFile(path, "tomato-table-store 1\npoints=1\nend\n");
    WriteFile(path + ".tmp", "tomato-table-store 1\npoints=2\nend\n");
    WriteFile(path + ".prev.tmp", "tomato-table-store 1\npoints=3\nend\n");
    EXPECT_EQ(FileStore(path).GetInt("points"), 1);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".prev.tmp"));

    fs::remove(path);
    WriteFile(path + ".tmp", "tomato-table-store 1\npoints=2\nend\n");
    EXPECT_FALSE(FileStore(path).HasKey("points"));
    EXPECT_TRUE(DamageLines().empty());
}

struct DamageCase {
    const char* name;
    const char* text;
    std::map<std::string, int32_t> readable;
};

class DamagedFile : public FileStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// A store with no save before it (as every store written before there were
// two) has nothing better than what its damaged file holds up to the fault.
TEST_P(DamagedFile, WithNoSaveBeforeIsKeptAsideAndReadUpToTheFault) {
    const DamageCase& c = GetParam();
    WriteFile(path, c.text);
    FileStore s(path);

    EXPECT_EQ(s.All(), c.readable);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(DamageLines().size(), 1u) << Log::Lines()[0];
    EXPECT_NE(Log::Lines()[0].find(path + ".damaged-1"), std::string::npos) << Log::Lines()[0];
    EXPECT_EQ(ReadFile(path + ".damaged-1"), c.text);

    // The readable part was written back cleanly: the next launch is quiet.
    Log::Clear();
    EXPECT_EQ(FileStore(path).All(), c.readable);
    EXPECT_TRUE(Log::Lines().empty());
}

// With the save before it beside it, that save is played, whole: never a
// value the damage touched, never the loss of what came after the fault.
TEST_P(DamagedFile, WithASaveBeforePlaysThatSave) {
    const DamageCase& c = GetParam();
    const std::map<std::string, int32_t> before{{"a", 1}, {"b", 2}, {"c", 3}, {"points", 500}};
    const std::string beforeText = StoreText::Write(before);
    WriteFile(path + ".prev", beforeText);
    WriteFile(path, c.text);
    FileStore s(path);

    EXPECT_EQ(s.All(), before);
    ASSERT_EQ(DamageLines().size(), 1u);
    EXPECT_NE(DamageLines()[0].find("playing the save before it"), std::string::npos) << DamageLines()[0];
    EXPECT_EQ(ReadFile(path + ".damaged-1"), c.text);
    // The damaged file never becomes the save before.
    EXPECT_EQ(ReadFile(path + ".prev"), beforeText);

    Log::Clear();
    EXPECT_EQ(FileStore(path).All(), before);
    EXPECT_TRUE(Log::Lines().empty());
}

const std::map<std::string, int32_t> kAB{{"a", 1}, {"b", 2}};

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(
        DamageCase{"EmptyFile", "", {}},
        DamageCase{"NotAStore", "hello\na=1\nend\n", {}},
        DamageCase{"OtherVersion", "tomato-table-store 2\na=1\nend\n", {}},
        DamageCase{"HeaderCut", "tomato-tab", {}},
        DamageCase{"LineWithoutEquals", "tomato-table-store 1\na=1\nb=2\nnonsense\nc=3\nend\n", kAB},
        DamageCase{"EmptyKey", "tomato-table-store 1\na=1\nb=2\n=4\nend\n", kAB},
        DamageCase{"NotANumber", "tomato-table-store 1\na=1\nb=2\nc=12x\nd=4\nend\n", kAB},
        DamageCase{"EmptyNumber", "tomato-table-store 1\na=1\nb=2\nc=\nend\n", kAB},
        DamageCase{"NumberTooBig", "tomato-table-store 1\na=1\nb=2\nc=2147483648\nend\n", kAB},
        DamageCase{"CarriageReturnInsideALine", "tomato-table-store 1\na=1\nb=2\nc=3\r4\nend\n", kAB},
        // The check fails but every line parses: all of it is read, and kept aside.
        DamageCase{"CheckDoesNotMatch", "tomato-table-store 1\na=1\nb=2\ncheck 00000000\nend\n", kAB},
        DamageCase{"CheckNotHex", "tomato-table-store 1\na=1\nb=2\ncheck zz\nend\n", kAB},
        DamageCase{"LineAfterTheCheck", "tomato-table-store 1\na=1\nb=2\ncheck 00000000\nc=3\nend\n", kAB},
        DamageCase{"KeyTwice", "tomato-table-store 1\na=1\nb=2\na=3\nend\n", kAB},
        DamageCase{"LastLineCut", "tomato-table-store 1\na=1\nb=2\nc=12", kAB},
        DamageCase{"EndLineMissing", "tomato-table-store 1\na=1\nb=2\n", kAB},
        DamageCase{"EndLineCut", "tomato-table-store 1\na=1\nb=2\nen", kAB},
        DamageCase{"TextAfterEnd", "tomato-table-store 1\na=1\nb=2\nend\nc=3\n", kAB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStoreTest, SecondDamageKeepsTheFirstCopy) {
    const std::string first = "garbage one";
    const std::string second = "tomato-table-store 1\na=1\ngarbage two\n";
    WriteFile(path, first);
    FileStore{path};
    WriteFile(path, second);
    FileStore s(path);

    EXPECT_EQ(ReadFile(path + ".damaged-1"), first);
    EXPECT_EQ(ReadFile(path + ".damaged-2"), second);
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_EQ(DamageLines().size(), 2u);
}

TEST_F(FileStoreTest, KeysThatWouldBreakTheFileAreRefused) {
    FileStore s(path);
    s.SetInt("points", 1);
    s.Flush();
    for (const std::string key : {"a=b", "a\nb", "\n", "=", "", "a\r"}) {
        Log::Clear();
        s.SetInt(key, 5);
        EXPECT_FALSE(s.HasKey(key)) << key;
        ASSERT_EQ(Log::Lines().size(), 1u) << key;
        EXPECT_EQ(Log::Lines()[0].find('\n'), std::string::npos) << key;
    }
    Log::Clear();
    std::map<std::string, int32_t> want{{"points", 1}};
    EXPECT_EQ(FileStore(path).All(), want);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(FileStoreTest, UnwritableFolderKeepsValuesInMemoryAndLogsOnce) {
    // A plain file where the folder should be: no user, root included, can write there.
    WriteFile(dir.Path("blocker"), "x");
    FileStore s(dir.Path("blocker/store.txt"));
    Log::Clear();
    s.SetInt("points", 1);
    s.Flush();
    s.SetInt("points", 2);
    s.Flush();
    s.SetInt("props3", 3);
    s.Flush();
    EXPECT_EQ(s.GetInt("points"), 2);
    EXPECT_EQ(s.GetInt("props3"), 3);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(FileStoreTest, UnreadableFileIsLeftUntouched) {
    // A folder in the store's place cannot be read as a file.
    fs::create_directory(path);
    WriteFile(path + "/inside", "keep me");
    FileStore s(path);
    EXPECT_EQ(Log::Lines().size(), 1u);
    s.SetInt("points", 4);
    s.Flush();
    EXPECT_EQ(s.GetInt("points"), 4);
    EXPECT_EQ(ReadFile(path + "/inside"), "keep me");
}

// Nothing but a regular file of sane size is read, and nothing in the store's
// place can make the start wait or read without end.
TEST_F(FileStoreTest, OnlyARegularFileOfSaneSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool keptAside;  // a file too big is the store damaged; the others are not ours to move
    };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, false},
        {"folder", [&] { fs::create_directory(path); }, false},
        {"over 1 MB", [&] { WriteFile(path, "tomato-table-store 1\na=1\n" + std::string(FileStore::kMaxBytes, 'x')); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path(""));
        fs::create_directories(dir.Dir());
        Log::Clear();
        c.make();
        FileStore s(path);
        EXPECT_TRUE(s.All().empty());
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(path), std::string::npos) << Log::Lines()[0];
        EXPECT_EQ(fs::exists(path + ".damaged-1"), c.keptAside);
        s.SetInt("points", 3);
        s.Flush();
        if (c.keptAside) {
            EXPECT_EQ(FileStore(path).GetInt("points"), 3);
        }
    }
}

TEST_F(FileStoreTest, ASaveKeepsThePermissionBits) {
    for (mode_t mode : {0600, 0444, 0640}) {
        SCOPED_TRACE(mode);
        fs::remove(path);
        WriteFile(path, "tomato-table-store 1\npoints=1\nend\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        FileStore s(path);
        s.SetInt("points", 2);
        s.Flush();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        // The rename needs only the folder to be writable: a read-only store is saved too.
        EXPECT_EQ(FileStore(path).GetInt("points"), 2);
    }
}

// A store the game wrote in two flushes: the save before, then the newest.
struct TwoSaves {
    std::map<std::string, int32_t> before, newest;
};
TwoSaves WriteTwoSaves(const std::string& path) {
    TwoSaves t;
    t.before = {{"points", 385}, {"anger", 0}, {"level", 4}, {"props0", 2}, {"props1", 1}, {"props2", 9},
                {"props3", 1}, {"props4", 10}, {"props5", 0}};
    t.newest = t.before;
    t.newest["points"] = 500;
    t.newest["anger"] = 3;
    t.newest["level"] = 5;
    t.newest["props1"] = 0;
    FileStore s(path);
    for (const auto& [k, v] : t.before) s.SetInt(k, v);
    s.Flush();
    for (const auto& [k, v] : t.newest) s.SetInt(k, v);
    s.Flush();
    return t;
}

// Every single-bit flip and every cut of either file of a saved store: the
// game plays exactly one of the two saves, whole. A damaged newest plays the
// save before it (CRC-32 sees every single-bit error, so none is read as
// sound), saying so once; a damaged save before is never looked at while the
// newest is sound. The next launch plays the same, quietly.
TEST_F(FileStoreTest, EveryFlipAndCutOfEitherSavePlaysTheOtherWhole) {
    const TwoSaves saves = WriteTwoSaves(path);
    const std::string newest = ReadFile(path), before = ReadFile(path + ".prev");
    ASSERT_EQ(FileStore(path).All(), saves.newest);
    ASSERT_EQ(StoreText::Read(before).values, saves.before);

    struct Damage {
        std::string what;
        std::string newest, before;
    };
    std::vector<Damage> damages;
    for (size_t at = 0; at < newest.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = newest;
            bad[at] = char(bad[at] ^ (1 << bit));
            damages.push_back({"newest: byte " + std::to_string(at) + " bit " + std::to_string(bit), bad, before});
        }
    for (size_t cut = 0; cut < newest.size(); ++cut)
        damages.push_back({"newest: cut at " + std::to_string(cut), newest.substr(0, cut), before});
    for (size_t at = 0; at < before.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = before;
            bad[at] = char(bad[at] ^ (1 << bit));
            damages.push_back({"before: byte " + std::to_string(at) + " bit " + std::to_string(bit), newest, bad});
        }
    for (size_t cut = 0; cut < before.size(); ++cut)
        damages.push_back({"before: cut at " + std::to_string(cut), newest, before.substr(0, cut)});

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const bool newestDamaged = d.newest != newest;
        fs::remove(path + ".damaged-1");
        WriteFile(path, d.newest);
        WriteFile(path + ".prev", d.before);
        Log::Clear();
        EXPECT_EQ(FileStore(path).All(), newestDamaged ? saves.before : saves.newest);
        EXPECT_EQ(DamageLines().size(), newestDamaged ? 1u : 0u);
        EXPECT_EQ(fs::exists(path + ".damaged-1"), newestDamaged);
        Log::Clear();
        EXPECT_EQ(FileStore(path).All(), newestDamaged ? saves.before : saves.newest);
        EXPECT_TRUE(Log::Lines().empty());
    }
}

// Each flush puts the newest save in the previous one's place before it
// writes the new one; a damaged newest, kept aside, never takes that place.
TEST_F(FileStoreTest, EachFlushKeepsTheSaveBeforeBesideIt) {
    FileStore s(path);
    std::vector<std::string> written;
    for (int32_t i = 1; i <= 3; ++i) {
        s.SetInt("points", i);
        s.Flush();
        written.push_back(ReadFile(path));
        if (i > 1) {
            EXPECT_EQ(ReadFile(path + ".prev"), written[size_t(i) - 2]) << "after flush " << i;
        }
    }
    EXPECT_FALSE(fs::exists(path + ".prev.tmp"));

    // Damage the newest: the save before is played and written back as the
    // newest; the next flush keeps that, not the damaged text, as the one before.
    WriteFile(path, "tomato-table-store 1\npoints=9");
    FileStore again(path);
    EXPECT_EQ(again.GetInt("points"), 2);
    EXPECT_EQ(ReadFile(path + ".prev"), written[1]);
    again.SetInt("points", 4);
    again.Flush();
    EXPECT_EQ(StoreText::Read(ReadFile(path + ".prev")).values, (std::map<std::string, int32_t>{{"points", 2}}));
    EXPECT_EQ(FileStore(path).GetInt("points"), 4);
}

// A store written before there were two saves, or whose save before was
// lost, opens on its one file; a missing newest is a store never written
// (or removed by hand to start over), so the save before is not brought back.
TEST_F(FileStoreTest, OneFileIsAWholeStoreAndAMissingNewestStartsOver) {
    WriteFile(path, "tomato-table-store 1\npoints=500\nlevel=3\nend\n");
    EXPECT_EQ(FileStore(path).All(), (std::map<std::string, int32_t>{{"level", 3}, {"points", 500}}));
    fs::rename(path, path + ".prev");
    Log::Clear();
    EXPECT_TRUE(FileStore(path).All().empty());
    EXPECT_TRUE(Log::Lines().empty());
}

class DefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, v] : saved) {
            if (v) ::setenv(name.c_str(), v->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    static void Set(const char* name, const char* v) {
        if (v) ::setenv(name, v, 1);
        else ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DefaultPathTest, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/tomato-table/store.txt"},
        {nullptr, "/home/p", "/home/p/.local/share/tomato-table/store.txt"},
        {"", "/home/p", "/home/p/.local/share/tomato-table/store.txt"},
        {"relative/data", "/home/p", "/home/p/.local/share/tomato-table/store.txt"},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(FileStore::DefaultPath("tomato-table"), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
}

// The writer's rounds: a, b and c set to i, then one flush. Every file it can
// leave holds a=b=c, never a round split by the kill.
bool IsAStateTheWriterWrote(const std::map<std::string, int32_t>& v) {
    if (v.empty()) return true;
    auto at = [&](const char* k) -> std::optional<int32_t> {
        auto it = v.find(k);
        return it == v.end() ? std::nullopt : std::optional<int32_t>(it->second);
    };
    auto a = at("a"), b = at("b"), c = at("c");
    return v.size() == 3 && a && b && c && *a == *b && *b == *c;
}

// Writes rounds until killed, telling `report` the number of every round it
// finished; it stops on its own once nobody reads the reports any more, so a
// broken parent leaves no orphan.
[[noreturn]] void WriteForever(const std::string& path, int report) {
    FileStore s(path);
    for (int32_t i = s.GetInt("c") + 1;; ++i) {
        s.SetInt("a", i);
        s.SetInt("b", i);
        s.SetInt("c", i);
        s.Flush();
        if (::write(report, &i, sizeof i) != ssize_t(sizeof i)) ::_exit(0);
    }
}

TEST_F(FileStoreTest, WriterKilledAtAnyMomentLeavesACompleteFile) {
    std::mt19937 rng(12345);
    // Rounds the writer must have finished before it is killed (0: it may be
    // killed while it still opens the file), then a pause that only picks the
    // moment of the kill within a later round: nothing checked depends on
    // how long the pause was or how far the writer got in it.
    std::uniform_int_distribution<int> roundsBefore(0, 3);
    std::uniform_int_distribution<int> pauseUs(0, 2000);
    std::map<std::string, int32_t> before;
    for (int kill = 0; kill < 200; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // The last round the writer reported finished; reads block until it has.
        int32_t reported = 0;
        auto readReport = [&] {
            int32_t round = 0;
            ssize_t n;
            do n = ::read(pipeFds[0], &round, sizeof round);
            while (n < 0 && errno == EINTR);
            if (n == ssize_t(sizeof round)) reported = round;
            return n > 0;
        };
        for (int r = roundsBefore(rng); r > 0; --r) ASSERT_TRUE(readReport()) << "kill " << kill << ": the writer died";
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
        // Reports written before the kill are still in the pipe.
        while (readReport()) {
        }
        ::close(pipeFds[0]);

        Log::Clear();
        FileStore after(path);
        auto v = after.All();
        ASSERT_TRUE(Log::Lines().empty()) << "kill " << kill << ": " << Log::Lines()[0];
        ASSERT_TRUE(IsAStateTheWriterWrote(v))
            << "kill " << kill << ": a=" << v["a"] << " b=" << v["b"] << " c=" << v["c"];
        // A round the writer reported finished is on disk, whenever it died after.
        ASSERT_GE(v["c"], reported) << "kill " << kill;
        // What a killed writer had finished must survive the next writer's death.
        for (const auto& [key, value] : before) ASSERT_GE(v[key], value) << "kill " << kill << " " << key;
        before = v;
        // The save before is sound too, whenever the kill came: a store
        // always holds two sound saves once it has been flushed twice.
        if (fs::exists(path + ".prev")) {
            StoreText::Contents prev = StoreText::Read(ReadFile(path + ".prev"));
            ASSERT_EQ(prev.damage, "") << "kill " << kill;
            ASSERT_TRUE(IsAStateTheWriterWrote(prev.values)) << "kill " << kill;
            ASSERT_LE(prev.values["c"], v["c"]) << "kill " << kill;
        }
    }
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

}  // namespace
