// The sprite catalogue and the SVG size reader on any text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SvgSize.h"
#include "engine/base/SceneError.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/tt-fuzz-sprites-XXXXXX";
    // One folder serves the whole run; each input overwrites the last one's file.
    folder = ::mkdtemp(tmpl);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Finding no size is fine, but a size that is returned must be positive both ways. The negated
    // test also catches NaN, which w <= 0 would let through.
    if (auto s = eng::DeclaredSvgSize(text); s && !(s->w > 0 && s->h > 0)) std::abort();
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load runs.
    std::ofstream(folder + "/sprites.json", std::ios::binary) << text;
    try {
        (void)eng::SpriteCatalogue::Load(folder);
    } catch (const eng::SceneError&) {
    }
    return 0;
}
