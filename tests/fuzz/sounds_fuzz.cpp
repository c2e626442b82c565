// The sound catalogue reader on any text, beside the game's own sound files:
// only a scene error may come out, and it quotes nothing at length.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/base/SceneError.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/tt-fuzz-sounds-XXXXXX";
    folder = ::mkdtemp(tmpl);
    std::filesystem::create_directory_symlink(std::filesystem::path(TT_ASSETS_DIR) / "sounds", folder + "/sounds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(folder + "/sounds.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        const eng::SoundCatalogue cat = eng::SoundCatalogue::Load(folder);
        for (const auto& [name, file] : cat.files)
            if (!eng::SoundCatalogue::CheckOgg(file).empty()) std::abort();
    } catch (const eng::SceneError& e) {
        // The file's name twice at most, a field and a value cut short, the parser's words cut short.
        if (std::string(e.what()).size() > 2 * folder.size() + 600) std::abort();
    }
    return 0;
}
