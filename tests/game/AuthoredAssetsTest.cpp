/*
 * Holds the authored scene files against the sprite catalogue and against the engine that loads
 * them. The first test walks the JSON of the scenes in scenes/list.json, gathers sprite names with
 * the place that uses them, and then looks them up. The second starts a separate App on each
 * configured scene. Both pass over a scene whose file cannot be opened.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "game/Game.h"
#include "tests/engine/base/TestFiles.h"

namespace {

using nlohmann::json;

// Every sprite an authored Image shows, and every name in sprite-list fields.
void CollectSprites(const json& obj, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
    // value() throws on JSON that is not an object, so such a node ends the walk here.
    if (!obj.is_object()) return;
    const std::string here = path + "/" + obj.value("name", "?");
    if (obj.contains("components"))
        for (auto& c : obj["components"]) {
            if (c.value("type", "") == "Image" && c.contains("sprite") && c["sprite"].is_string() &&
                !c["sprite"].get<std::string>().empty())
                out.emplace_back(here, c["sprite"].get<std::string>());
            for (auto& [k, v] : c.items()) {
                // Sprite lists are named so: food_sprites, boss_Sprites, childSprites.
                std::string lower = k;
                // tolower is undefined for a negative char, hence the cast.
                for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                // The length comes first: for a shorter key the subtraction would wrap round.
                // "boss_sprites" has 12 characters, so the compare starts at 5.
                const bool spriteList = lower.size() >= 7 && lower.compare(lower.size() - 7, 7, "sprites") == 0;
                if (spriteList && v.is_array())
                    for (auto& e : v)
                        if (e.is_string() && !e.get<std::string>().empty()) out.emplace_back(here + "." + k, e.get<std::string>());
            }
        }
    if (obj.contains("children"))
        for (auto& k : obj["children"]) CollectSprites(k, here, out);
}

TEST(AuthoredAssets, EverySceneSpriteHasAPictureInTheCatalogue) {
    const std::string assets = game::DefaultAssetsDir();
    const auto catalogue = eng::SpriteCatalogue::Load(assets);
    const json build = ReadJson(assets + "/scenes/list.json");
    for (auto& scene : build) {
        const std::string file = assets + "/" + scene.get<std::string>();
        std::ifstream probe(file);
        if (!probe) continue;  // scenes land one by one
        const json doc = ReadJson(file);
        std::vector<std::pair<std::string, std::string>> used;
        for (auto& o : doc["objects"]) CollectSprites(o, "", used);
        // Templates are optional, and operator[] on a const json needs the key to exist.
        if (doc.contains("templates"))
            for (auto& [name, t] : doc["templates"].items()) CollectSprites(t, "templates", used);
        for (auto& [where, sprite] : used)
            EXPECT_TRUE(catalogue.Has(sprite)) << file << ": " << where << " shows \"" << sprite << "\", which sprites.json lacks";
    }
}

TEST(AuthoredAssets, EverySceneLoadsWithoutError) {
    const std::string assets = game::DefaultAssetsDir();
    eng::AppConfig config = game::MakeConfig(assets);
    for (size_t i = 0; i < config.scenes.size(); ++i) {
        std::ifstream probe(assets + "/" + config.scenes[i]);
        if (!probe) continue;
        // A new config and App for each index, so no scene starts on what another left.
        eng::AppConfig c = game::MakeConfig(assets);
        eng::App app(c);
        EXPECT_NO_THROW(app.Begin(int(i))) << config.scenes[i];
    }
}

}  // namespace
