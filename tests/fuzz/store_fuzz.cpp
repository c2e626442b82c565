// The store reader on any bytes: it must never crash, and whatever it read
// must save and read back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/posix/FileStore.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/tt-fuzz-store-XXXXXX";
    folder = ::mkdtemp(tmpl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder + "/store.txt";
    // Every file of the last input goes (the store, the save before it, the
    // copies kept aside): each input starts from an empty folder, without a
    // shell that a loaded machine may fail to start.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    eng::Log::Clear();
    std::map<std::string, int32_t> read;
    {
        eng::FileStore s(path);
        read = s.All();
    }
    // What was read was written back clean: a second reader sees it all, quietly.
    eng::Log::Clear();
    eng::FileStore again(path);
    if (again.All() != read || !eng::Log::Lines().empty()) std::abort();
    return 0;
}
