/*
 * Checks that window size and fullscreen flag survive a round trip through a store, and that bad
 * or missing values still give a usable window. The first two tests use a MemoryStore, so they
 * look at the rules alone. The last puts real objects on disk in the settings file's place and
 * opens them through a FileStore, where the log is part of what is checked; the log is shared by
 * the whole process, so that test clears it around each case.
 */
#include "engine/platform/common/WindowSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/common/FontSettings.h"
#include "engine/platform/posix/FileStore.h"
#include "engine/store/MemoryStore.h"
#include "tests/engine/base/HostileFiles.h"

namespace eng {
namespace {

using WS = WindowSettings;

// A size counts only when both sides are kept. Each side is then limited on its own: 500 x 2000 on
// a 1920 x 1080 screen gives 500 x 1080. The minimum wins over a screen smaller than it, and a
// screen of 0 x 0 sets no upper limit. A flag of 1 means fullscreen; 0 and 7 do not.
TEST(WindowSettings, RestoresTheKeptWindowWithinTheScreen) {
    const WindowPlacement fallback{540, 960, false};
    const struct {
        const char* what;
        int width, height, fullscreen;  // -1: not kept
        int screenW, screenH;
        WindowPlacement want;
    } cases[] = {
        {"nothing kept", -1, -1, -1, 1920, 1080, {540, 960, false}},
        {"a kept size", 600, 800, -1, 1920, 1080, {600, 800, false}},
        {"half a size is none", 600, -1, -1, 1920, 1080, {540, 960, false}},
        {"larger than the screen", 3000, 2500, -1, 1920, 1080, {1920, 1080, false}},
        {"taller only", 500, 2000, -1, 1920, 1080, {500, 1080, false}},
        {"tiny", 10, 20, -1, 1920, 1080, {WS::kMinWidth, WS::kMinHeight, false}},
        {"zero and negative", 0, -50, -1, 1920, 1080, {WS::kMinWidth, WS::kMinHeight, false}},
        {"the default on a low screen", -1, -1, -1, 1366, 768, {540, 768, false}},
        {"a screen below the minimum", 600, 800, -1, 100, 200, {WS::kMinWidth, WS::kMinHeight, false}},
        {"an unknown screen", 2000, 3000, -1, 0, 0, {2000, 3000, false}},
        {"fullscreen kept", 600, 800, 1, 1920, 1080, {600, 800, true}},
        {"fullscreen off", 600, 800, 0, 1920, 1080, {600, 800, false}},
        {"a damaged flag", 600, 800, 7, 1920, 1080, {600, 800, false}},
    };
    for (const auto& c : cases) {
        MemoryStore s;
        // A side of -1 writes no key at all, which is why the negative case uses -50.
        if (c.width != -1) s.SetInt(WS::kWidthKey, c.width);
        if (c.height != -1) s.SetInt(WS::kHeightKey, c.height);
        if (c.fullscreen != -1) s.SetInt(WS::kFullscreenKey, c.fullscreen);
        const WindowPlacement got = WS::Restore(&s, fallback, c.screenW, c.screenH);
        EXPECT_EQ(got, c.want) << c.what << ": got " << got.width << " x " << got.height << (got.fullscreen ? " full" : "");
    }
    // No settings (a scripted run): the fallback, within the screen.
    EXPECT_EQ(WS::Restore(nullptr, fallback, 1920, 1080), fallback);
    // The limit applies to the fallback too: 960 is cut to the screen's 600.
    EXPECT_EQ(WS::Restore(nullptr, fallback, 1024, 600), (WindowPlacement{540, 600, false}));
}

TEST(WindowSettings, WhatIsKeptComesBackAndNothingElseIsTouched) {
    MemoryStore s;
    s.SetInt("soundOff", 1);
    WS::KeepSize(s, 700, 900);
    WS::KeepFullscreen(s, true);
    EXPECT_EQ(WS::Restore(&s, {}, 1920, 1080), (WindowPlacement{700, 900, true}));
    // A size SDL reports while the window has none yet is not kept.
    WS::KeepSize(s, 0, 0);
    WS::KeepFullscreen(s, false);
    // Still 700 x 900: the 0 x 0 above replaced nothing, and turning fullscreen off leaves the
    // size alone.
    EXPECT_EQ(WS::Restore(&s, {}, 1920, 1080), (WindowPlacement{700, 900, false}));
    EXPECT_EQ(s.GetInt("soundOff"), 1);
    // soundOff, the two sides and the flag; a key added by any of the calls above would show here.
    EXPECT_EQ(s.All().size(), 4u);
}

// Whatever stands in settings.txt's place, or whatever it holds, the window
// opens at its fallback size (within the screen) and the font is looked for:
// the store logs a line naming the file where the file itself is at fault,
// and nothing waits on a FIFO or reads a device.
TEST(WindowSettings, AHostileSettingsFileOpensTheDefaultWindow) {
    HostileFiles files;
    const std::string head = "tomato-table-store 1\n";
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;  // puts it at the settings file's path
        const char* says;                              // in the one log line
    } cases[] = {
        {"a FIFO", [&](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"a link to /dev/zero", [&](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a folder", [&](const std::string& p) { std::filesystem::create_directory(p); }, "a folder"},
        {"too big", [&](const std::string& p) {
             std::ofstream(p) << head << "windowWidth=600\nwindowHeight=800\n";
             // Growing the file one byte past the limit is enough; the valid lines at its head
             // must not be used.
             std::filesystem::resize_file(p, FileStore::kMaxBytes + 1);
         },
         "larger than"},
        {"a number too big", [&](const std::string& p) { std::ofstream(p) << head << "windowWidth=1e309\nwindowHeight=800\nend\n"; },
         "is damaged"},
        {"sides that hold texts", [&](const std::string& p) {
             std::ofstream(p) << head << "font=5\nwindowHeight=\"tall\"\nwindowWidth=\"wide\"\nend\n";
         },
         "not two numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index in the array gives each one a path of its own, so nothing is left over
        // from the case before.
        const std::string path = files.Path(std::string("settings-") + std::to_string(&c - cases) + ".txt");
        c.make(path);
        // Cleared before the store opens the file, because the single line counted below may come
        // from that opening.
        Log::Clear();
        FifoFailSafe failSafe(path);
        FileStore settings(path);
        EXPECT_EQ(WS::Restore(&settings, {540, 960, false}, 1920, 1080), (WindowPlacement{540, 960, false}));
        // Counts the calls to the finder: with no usable font setting, even "font=5", it must be
        // asked exactly once.
        int asked = 0;
        EXPECT_EQ(FontSettings::Choose(&settings, [&] { return ++asked, std::string("/fonts/found.ttc"); },
                                       FontSettings::LooksLikeFont),
                  "/fonts/found.ttc");
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(failSafe.WaitedForAWriter());
        // One line for opening, Restore and Choose together, so a fault is not reported again by
        // each reader.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(c.says), std::string::npos) << Log::Lines()[0];
        // In that case the file itself is well formed and only its values are unusable, so the
        // line need not name the path.
        if (std::string(c.says) != "not two numbers") {
            EXPECT_NE(Log::Lines()[0].find(path), std::string::npos) << Log::Lines()[0];
        }
    }
    Log::Clear();
}

}  // namespace
}  // namespace eng
