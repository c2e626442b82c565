#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/common/FrontendError.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "tests/engine/base/HostileFiles.h"

namespace eng {
namespace {

// A font named by --font that cannot be the window's font stops the start
// with one line saying why; nothing waits on a FIFO or reads a device.
TEST(FindFont, ANamedFileThatIsNoFontIsOneLineSayingWhy) {
    HostileFiles files;
    const struct {
        const char* what;
        std::function<std::string()> make;
        const char* says;  // "" when the file is used
    } cases[] = {
        {"a FIFO", [&] { return files.Fifo("fifo"); }, "not a regular file"},
        {"a link to /dev/zero", [&] { return files.LinkToZero("zero.ttf"); }, "not a regular file"},
        {"a folder", [&] { return files.Folder("fonts"); }, "a folder, not a file"},
        {"gone", [&] { return files.Path("gone.ttf"); }, "missing"},
        {"a text file", [&] { return files.Text("notes.ttf", "my notes"); }, "not a TrueType or OpenType font"},
        {"a font", [&] { return files.Text("font.ttf", std::string("\0\1\0\0", 4)); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = c.make();
        FifoFailSafe failSafe(files.Path("fifo"));
        if (!*c.says) {
            EXPECT_EQ(FindFont(file), file);
            continue;
        }
        try {
            FindFont(file);
            ADD_FAILURE() << "taken";
        } catch (const FrontendError& e) {
            EXPECT_EQ(std::string(e.what()), "font " + file + " (from --font) cannot be used: " + c.says);
        }
        EXPECT_FALSE(failSafe.WaitedForAWriter());
    }
}

}  // namespace
}  // namespace eng
