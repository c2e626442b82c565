#include "game/Game.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/SceneError.h"

namespace game {

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    RegisterStateTypes();
    RegisterTableTypes();
    RegisterDialogueTypes();
    RegisterAngerTypes();
    RegisterPropsTypes();
    RegisterScreensTypes();
    RegisterHostTypes();
}

std::string DefaultAssetsDir() {
    if (const char* env = std::getenv("TT_ASSETS")) return env;
    return TT_ASSETS_DIR;
}

eng::AppConfig MakeConfig(const std::string& assetsDir) {
    RegisterGameTypes();
    eng::AppConfig config;
    config.assetsDir = assetsDir;
    const std::string buildFile = assetsDir + "/scenes/build.json";
    std::ifstream in(buildFile);
    if (!in) throw eng::SceneError(buildFile + ": (file): cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json build;
    try {
        build = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw eng::SceneError(buildFile + ": (file): not valid JSON: " + e.what());
    }
    if (!build.is_array()) throw eng::SceneError(buildFile + ": (file): scenes: expected a list of scene files");
    for (auto& s : build) {
        if (!s.is_string()) throw eng::SceneError(buildFile + ": (file): scenes: expected a file name, found " + s.dump());
        config.scenes.push_back(s.get<std::string>());
    }
    config.staticResets = {ResetStateStatics, ResetTableStatics, ResetDialogueStatics, ResetAngerStatics,
                           ResetPropsStatics, ResetScreensStatics, ResetHostStatics};
    return config;
}

}  // namespace game
