// The player's settings file (settings.txt) on any bytes, read as the window
// reads it: the window's place always lands on the screen, and the font is
// the remembered one only when it is a font, else the one looked for.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/common/FontSettings.h"
#include "engine/platform/common/WindowSettings.h"
#include "engine/platform/posix/FileStore.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/tt-fuzz-settings-XXXXXX";
    folder = ::mkdtemp(tmpl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder + "/settings.txt";
    std::system(("rm -f " + path + "*").c_str());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    eng::Log::Clear();
    eng::FileStore settings(path);
    using W = eng::WindowSettings;
    const eng::WindowPlacement p = W::Restore(&settings, {}, 1280, 1000);
    if (p.width < W::kMinWidth || p.width > 1280 || p.height < W::kMinHeight || p.height > 1000) std::abort();

    const std::string kept = settings.GetText(eng::FontSettings::kFontKey);
    const std::string found = "/fuzz/found.ttf";
    const std::string font =
        eng::FontSettings::Choose(&settings, [&] { return found; }, eng::FontSettings::LooksLikeFont);
    if (font != found && (font != kept || !eng::FontSettings::LooksLikeFont(kept))) std::abort();
    // Whatever was chosen is what the next start finds remembered.
    if (settings.GetText(eng::FontSettings::kFontKey) != font) std::abort();
    return 0;
}
