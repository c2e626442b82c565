// The say table built from any ConfigSay text: lookups answer, nothing crashes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/RunPart.h"
#include "game/state/TxtReader.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/tt-fuzz-say-XXXXXX";
    folder = ::mkdtemp(tmpl);
    std::filesystem::create_directories(folder + "/resources");
    eng::Resources::SetRoot(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(folder + "/resources/ConfigSay.txt", std::ios::binary) << text;
    // A table of this input's own, as a new run would have.
    eng::RunPart<game::TxtReaderStatics>::Holder fresh;
    eng::Log::Clear();
    // The first lookup builds the table; then every key the text holds answers.
    (void)game::TxtReader::GetContent("");
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(start, nl - start);
        (void)game::TxtReader::GetContent(line.substr(0, line.find('=')));
        start = nl + 1;
    }
    return 0;
}
