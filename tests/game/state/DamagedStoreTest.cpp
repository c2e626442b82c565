// Whatever is left where the store should be, the game starts, and its next
// save either lands or fails with one clear log line, losing nothing good.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/posix/FileStore.h"
#include "game/Game.h"
#include "game/state/Global.h"
#include "tests/engine/base/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// A store the game wrote in two saves: every key it keeps, the newest save
// and the one before it.
struct RealSaves {
    std::string newest, before;
};
const std::pair<const char*, int32_t> kBefore[] = {{"points", 300}, {"anger", 2}, {"level", 4},
                                                   {"props0", 1}, {"props2", 8}, {"props4", 6}};
RealSaves WriteRealSaves(const std::string& folder) {
    const std::string path = folder + "/real.txt";
    {
        eng::FileStore s(path);
        for (auto [k, v] : kBefore) s.SetInt(k, v);
        s.Flush();
        const std::pair<const char*, int32_t> keys[] = {{"points", 385}, {"anger", 7}, {"level", 5}, {"ending", 1},
                                                        {"props0", 2}, {"props2", 9}, {"props4", 10}};
        for (auto [k, v] : keys) s.SetInt(k, v);
    }
    RealSaves saves{ReadFile(path), ReadFile(path + ".prev")};
    fs::remove(path);
    fs::remove(path + ".prev");
    return saves;
}

class DamagedStore : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tt-damaged-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        const RealSaves saves = WriteRealSaves(root);
        real = saves.newest;
        realBefore = saves.before;
    }
    void TearDown() override {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // A fresh folder for one case.
    void NewFolder() {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
        mounted = false;
        folder = root + "/case" + std::to_string(++cases);
        fs::create_directories(folder);
        path = folder + "/store.txt";
    }
    // A small tmpfs on the case's folder; false (with `why`) where this
    // machine lets no test mount one.
    bool MountTmpfs(const char* options) {
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0) {
            why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return false;
        }
        mounted = true;
        return true;
    }

    // Start the game on whatever lies at `path`, play the start screen a
    // little, then save the anger. Checks every promise on the way, and that
    // the game plays the save before (kBefore) when `playsBefore`.
    void StartAndSave(const std::string& what, bool playsBefore = false) {
        SCOPED_TRACE(what);
        eng::Log::Clear();
        auto store = std::make_shared<eng::FileStore>(path);
        // The app's run starts with a clear log, as a launch does: keep the load's lines.
        std::vector<std::string> log = eng::Log::Lines();
        EXPECT_LE(log.size(), 1u);
        auto config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = store;
        config.host = std::make_shared<eng::RecordingHost>();
        {
            eng::App app(std::move(config));
            app.Begin(0);
            for (int i = 0; i < 3; ++i) app.Step(1 / 60.0f, {});
            ASSERT_NE(app.FindByName("Global"), nullptr);
            if (playsBefore) {
                EXPECT_EQ(game::Global::GetPointsAll(), 300);
                EXPECT_EQ(game::Global::anger, 2);
                EXPECT_EQ(*game::Global::propsCount, (std::array<int32_t, 6>{1, 0, 8, 0, 6, 0}));
            }
            EXPECT_GE(game::Global::anger, 0);
            EXPECT_LE(game::Global::anger, 10);
            game::Global::anger = 3;
            game::Global::SaveAnger();
            app.Step(1 / 60.0f, {});
            // The run's log goes with the run: read it while the app stands.
            log.insert(log.end(), eng::Log::Lines().begin(), eng::Log::Lines().end());
        }
        // At most one line about the file at the load and one at the save.
        size_t fileLines = 0;
        for (const auto& l : log) fileLines += l.find(path) != std::string::npos;
        EXPECT_LE(fileLines, 2u);
        std::error_code ec;
        const bool saved = fs::is_regular_file(path, ec) && eng::FileStore(path).GetInt("anger") == 3;
        if (!saved) {
            bool said = false;
            for (const auto& l : log)
                said |= l.find("kept in memory only") != std::string::npos || l.find("untouched") != std::string::npos;
            EXPECT_TRUE(said) << "the save failed without a word";
        }
    }

    std::string root, folder, path, real, realBefore, why;
    int cases = 0;
    bool mounted = false;
};

TEST_F(DamagedStore, EmptyCutOrFlippedFilesStartTheGameAreKeptAsideAndPlayTheSaveBefore) {
    std::vector<std::pair<std::string, std::string>> damaged{{"empty", ""}};
    for (size_t cut = 1; cut < real.size(); ++cut) damaged.emplace_back("cut at " + std::to_string(cut), real.substr(0, cut));
    std::mt19937 rng(11);
    for (int i = 0; i < 64; ++i) {
        std::string flipped = real;
        const size_t at = rng() % flipped.size();
        flipped[at] = char(flipped[at] ^ (1 << (rng() % 8)));
        damaged.emplace_back("bit flip at " + std::to_string(at), flipped);
    }
    // A store of one file (as every store was before there were two) plays
    // what its damaged file holds up to the fault; with the save before
    // beside it, the game plays that save, whole.
    for (bool withBefore : {false, true}) {
        for (const auto& [what, text] : damaged) {
            NewFolder();
            if (withBefore) WriteFile(path + ".prev", realBefore);
            WriteFile(path, text);
            StartAndSave(what + (withBefore ? " beside the save before" : " alone"), withBefore);
            // The damaged original is kept, byte for byte.
            EXPECT_EQ(ReadFile(path + ".damaged-1"), text) << what;
        }
    }
}

TEST_F(DamagedStore, AFolderInItsPlaceIsLeftAlone) {
    NewFolder();
    fs::create_directory(path);
    WriteFile(path + "/inside", "keep me");
    StartAndSave("folder");
    EXPECT_EQ(ReadFile(path + "/inside"), "keep me");
}

TEST_F(DamagedStore, AReadOnlyFileIsSavedAndStaysReadOnly) {
    NewFolder();
    WriteFile(path, real);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    StartAndSave("read-only file");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(DamagedStore, AReadOnlyFolderKeepsTheOldFile) {
    NewFolder();
    if (::geteuid() == 0) {
        // Root writes through permission bits: a read-only mount stands in.
        if (!MountTmpfs("size=64k")) GTEST_SKIP() << why;
        WriteFile(path, real);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0)
            GTEST_SKIP() << "cannot make the tmpfs read-only: " << std::strerror(errno);
    } else {
        WriteFile(path, real);
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    StartAndSave("read-only folder");
    EXPECT_EQ(ReadFile(path), real);
}

TEST_F(DamagedStore, AFullDiskKeepsTheOldFile) {
    NewFolder();
    if (!MountTmpfs("size=64k")) GTEST_SKIP() << why;
    WriteFile(path, real);
    // Fill what is left, so the next save cannot write its temporary file.
    {
        std::ofstream fill(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && fill; ++i) fill << block << std::flush;
    }
    StartAndSave("full disk");
    EXPECT_EQ(ReadFile(path), real);
}

}  // namespace
