// The scene and template loader on any text: a SceneError or a tree, never a crash.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/app/App.h"
#include "engine/base/SceneError.h"
#include "game/Game.h"

namespace {
std::unique_ptr<eng::App> app;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    app = std::make_unique<eng::App>(game::MakeConfig(game::DefaultAssetsDir()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto roots = eng::SceneLoader::LoadJson(eng::SceneLoader::ParseJson(text, "fuzz.json"), "fuzz.json");
    } catch (const eng::SceneError&) {
    }
    return 0;
}
