// The desktop host's service values (host.json) on any text: each value is
// the file's string or its default, and a complaint quotes nothing at length.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/common/DesktopHost.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/tt-fuzz-host-XXXXXX";
    folder = ::mkdtemp(tmpl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder + "/host.json";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary) << text;
    eng::HostServices defaults;
    defaults.email = "sample";
    eng::Log::Clear();
    const eng::HostServices s = eng::HostServices::Load(path, defaults);
    for (const std::string& line : eng::Log::Lines())
        if (line.size() > path.size() + 600) std::abort();
    // A value that differs from its default came from the file as a string.
    const auto fromFile = [&](const char* key, const std::string& got, const std::string& fallback) {
        if (got == fallback) return;
        const auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains(key) || j[key] != got) std::abort();
    };
    fromFile("email", s.email, defaults.email);
    fromFile("moreGame", s.moreGame, defaults.moreGame);
    fromFile("policy", s.policy, defaults.policy);
    return 0;
}
