#include "engine/platform/common/FontSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/platform/posix/FileStore.h"
#include "tests/engine/store/TempDir.h"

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

}  // namespace
}  // namespace eng
