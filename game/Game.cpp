#include "game/Game.h"

#include "engine/assets/SceneLoader.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/EngineTypes.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/base/AssetSource.h"
#include "engine/base/SceneError.h"
#include "game/anger/AngerTypes.h"
#include "game/dialogue/DialogueTypes.h"
#include "game/host/ADSS.h"
#include "game/host/HostTypes.h"
#include "game/props/PropsTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/screens/StartUI.h"
#include "game/state/Global.h"
#include "game/state/StateTypes.h"
#include "game/state/TxtReader.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"
#include "game/table/TableTypes.h"

namespace game {
namespace {

// Each folder of game/ registers its own types (its <Subsystem>Types.cpp),
// from the ground up.
constexpr void (*kRegisterTypes[])() = {
    RegisterStateTypes, RegisterHostTypes,  RegisterTableTypes,   RegisterDialogueTypes,
    RegisterAngerTypes, RegisterPropsTypes, RegisterScreensTypes,
};

// The game's statics, each class's as a part of the run state: made with
// the run, so every run starts them as a fresh launch has them.
struct GameRunParts {
    eng::RunPart<GlobalStatics>::Holder global;
    eng::RunPart<BattleLevelStatics>::Holder battleLevel;
    eng::RunPart<TxtReaderStatics>::Holder txtReader;
    eng::RunPart<ADSSStatics>::Holder adss;
    eng::RunPart<GMStatics>::Holder gm;
    eng::RunPart<FoodManagerStatics>::Holder foodManager;
    eng::RunPart<StartUIStatics>::Holder startUI;
};

}  // namespace

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    for (auto registerTypes : kRegisterTypes) registerTypes();
}

std::shared_ptr<void> MakeRunParts() { return std::make_shared<GameRunParts>(); }

namespace {
// Vetted once per assets folder and process: bots start thousands of runs.
std::shared_ptr<const eng::SoundCatalogue> Sounds(const std::string& assetsDir) {
    static std::map<std::string, std::shared_ptr<const eng::SoundCatalogue>> loaded;
    auto& cat = loaded[assetsDir];
    if (!cat) cat = std::make_shared<const eng::SoundCatalogue>(eng::SoundCatalogue::Load(assetsDir));
    return cat;
}
}  // namespace

eng::AppConfig MakeConfig(const std::string& assetsDir) {
    RegisterGameTypes();
    eng::AppConfig config;
    config.assetsDir = assetsDir;
    // Portrait, full HD: the scenes' root "Canvas" is authored at this size.
    config.canvas = {1080, 1920};
    const std::string listFile = assetsDir + "/scenes/list.json";
    const auto text = eng::Assets::Read(listFile);
    if (!text) throw eng::SceneError(listFile + ": (file): cannot be read");
    nlohmann::json build = eng::SceneLoader::ParseJson(*text, listFile);
    if (!build.is_array()) throw eng::SceneError(listFile + ": (file): scenes: expected a list of scene files");
    for (auto& s : build) {
        if (!s.is_string()) throw eng::SceneError(listFile + ": (file): scenes: expected a file name, found " + s.dump());
        config.scenes.push_back(s.get<std::string>());
    }
    config.sounds = Sounds(assetsDir);
    config.makeRunParts = MakeRunParts;
    return config;
}

}  // namespace game
