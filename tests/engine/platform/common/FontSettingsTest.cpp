#include "engine/platform/common/FontSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/posix/FileStore.h"
#include "engine/store/MemoryStore.h"
#include "tests/engine/base/HostileFiles.h"
#include "tests/engine/base/TempDir.h"

namespace eng {
namespace {

// The settings file as a player's machine has it at start, and what the next
// start must find: the font used, whether fontconfig was asked, what the file
// remembers afterwards, and that the window's size kept there survives.
TEST(FontSettings, TheFoundFontIsRememberedAndAGoneOneLookedForAnew) {
    TempDir dir;
    const std::string present = dir.Path("kept.ttc"), found = dir.Path("found.ttf"), junk = dir.Path("junk.ttc");
    WriteFile(present, std::string("ttcf\0\2\0\0", 8));
    WriteFile(found, std::string("\0\1\0\0\0\x10", 6));
    WriteFile(junk, "<html>not a font</html>");
    const std::string head = "tomato-table-store 1\n";
    const struct {
        const char* what;
        std::string file;  // the settings file's text; "": none yet
        std::string uses;
        bool asks;         // fontconfig is asked
        bool keepsSize;    // the window's size kept beside the font is read back
    } cases[] = {
        {"a fresh machine", "", found, true, false},
        {"remembered and there", head + "font=\"" + present + "\"\nwindowWidth=600\nend\n", present, false, true},
        {"remembered but gone", head + "font=\"" + dir.Path("gone.ttc") + "\"\nwindowWidth=600\nend\n", found, true, true},
        {"remembered but no font now", head + "font=\"" + junk + "\"\nwindowWidth=600\nend\n", found, true, true},
        {"forgotten before", head + "font=\"\"\nwindowWidth=600\nend\n", found, true, true},
        {"a damaged font line", head + "a=1\nfont=\"" + present + "\nwindowWidth=600\nend\n", found, true, false},
        {"an old file without texts", head + "windowHeight=700\nwindowWidth=600\nend\n", found, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Path(std::string("settings-") + std::to_string(&c - cases) + ".txt");
        if (!c.file.empty()) WriteFile(path, c.file);
        int asked = 0;
        const auto find = [&] {
            ++asked;
            return found;
        };
        bool fromMemory = true;
        {
            FileStore settings(path);
            EXPECT_EQ(FontSettings::Choose(&settings, find, FontSettings::LooksLikeFont, &fromMemory), c.uses);
            settings.Flush();
        }
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        EXPECT_EQ(fromMemory, !c.asks);
        FileStore next(path);
        EXPECT_EQ(next.GetText(FontSettings::kFontKey), c.uses) << "the file holds:\n" << ReadFile(path);
        EXPECT_EQ(next.GetInt("windowWidth"), c.keepsSize ? 600 : 0);
        // The next start asks nothing.
        asked = 0;
        EXPECT_EQ(FontSettings::Choose(&next, find, FontSettings::LooksLikeFont), c.uses);
        EXPECT_EQ(asked, 0);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path("settings-5.txt.damaged-1"))) << "the damaged file is kept aside";
}

TEST(FontSettings, WithoutSettingsOrFontNothingIsRemembered) {
    int asked = 0;
    const auto find = [&] {
        ++asked;
        return std::string("/fonts/a.ttc");
    };
    const auto usable = [](const std::string&) { return true; };
    EXPECT_EQ(FontSettings::Choose(nullptr, find, usable), "/fonts/a.ttc");
    EXPECT_EQ(FontSettings::Choose(nullptr, find, usable), "/fonts/a.ttc");
    EXPECT_EQ(asked, 2) << "a scripted run remembers nothing";

    // fontconfig finds no font: the error reaches the player, and nothing stale is kept.
    TempDir dir;
    FileStore settings(dir.Path("settings.txt"));
    settings.SetText(FontSettings::kFontKey, dir.Path("gone.ttc"));
    const auto none = []() -> std::string { throw std::runtime_error("no font with Chinese characters found"); };
    EXPECT_THROW(FontSettings::Choose(&settings, none, FontSettings::LooksLikeFont), std::runtime_error);
    EXPECT_EQ(settings.GetText(FontSettings::kFontKey, "unset"), "");
}

// A remembered font that is no font file (or no file at all) is forgotten
// with one log line saying why, and another looked for; nothing waits on a
// FIFO or reads a device.
TEST(FontSettings, ARememberedFileThatIsNoFontIsForgottenWithAReason) {
    HostileFiles files;
    const std::string found = files.Text("found.ttf", std::string("\0\1\0\0\0\x10", 6));
    const struct {
        const char* what;
        std::function<std::string()> make;
        const char* why;  // in the log line; "" when the font is used
    } cases[] = {
        {"a FIFO", [&] { return files.Fifo("fifo"); }, "(not a regular file)"},
        {"a link to /dev/zero", [&] { return files.LinkToZero("zero.ttf"); }, "(not a regular file)"},
        {"a folder", [&] { return files.Folder("fonts.ttc"); }, "(a folder, not a file)"},
        {"too big", [&] { return files.Sized("huge.ttc", FontSettings::kMaxFontBytes + 1, "ttcf"); }, "(larger than 512 MB)"},
        {"an empty file", [&] { return files.Text("empty.ttf", ""); }, "(not a TrueType or OpenType font)"},
        {"a web page", [&] { return files.Text("page.ttf", "<html>"); }, "(not a TrueType or OpenType font)"},
        {"gone", [&] { return files.Path("gone.ttf"); }, "(missing)"},
        {"a name too long for a path", [&] { return files.Path(std::string(50000, 'f')); }, "(File name too long)"},
        {"an OpenType font", [&] { return files.Text("font.otf", "OTTO...."); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore settings;
        const std::string kept = c.make();
        settings.SetText(FontSettings::kFontKey, kept);
        Log::Clear();
        FifoFailSafe failSafe(files.Path("fifo"));
        const std::string chosen = FontSettings::Choose(&settings, [&] { return found; }, FontSettings::LooksLikeFont);
        EXPECT_FALSE(failSafe.WaitedForAWriter());
        if (!*c.why) {
            EXPECT_EQ(chosen, kept);
            EXPECT_TRUE(Log::Lines().empty());
            continue;
        }
        EXPECT_EQ(chosen, found);
        EXPECT_EQ(settings.GetText(FontSettings::kFontKey), found);
        ASSERT_EQ(Log::Lines().size(), 1u);
        const std::string& line = Log::Lines()[0];
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        EXPECT_NE(line.find(kept.substr(0, 200)), std::string::npos) << line;
        EXPECT_LT(line.size(), 400u);
    }
    Log::Clear();
}

}  // namespace
}  // namespace eng
