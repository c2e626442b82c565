/*
 * Reads text resources and the sprite catalogue through Assets, turning an unreadable file into a
 * SceneError that names its path. Text lookups start at the current run's ResourceRoot, so SetRoot
 * must come first, while SpriteCatalogue::Load takes its folder as an argument.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/SceneLoader.h"

#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/AssetSource.h"
#include "engine/base/RunPart.h"
#include "engine/base/SceneError.h"

namespace eng {
namespace {
std::string& Root() { return RunPart<ResourceRoot>::Get().assetsDir; }
// Leaves `out` untouched when it returns false.
bool ReadAll(const std::string& path, std::string& out) {
    auto text = Assets::Read(path);
    if (!text) return false;
    out = std::move(*text);
    return true;
}
}  // namespace

void Resources::SetRoot(const std::string& assetsDir) { Root() = assetsDir; }

std::string Resources::LoadText(const std::string& name) {
    const std::string path = Root() + "/resources/" + name + ".txt";
    std::string text;
    if (!ReadAll(path, text)) throw SceneError(path + ": (resource " + name + "): cannot be read");
    return text;
}

// Reads the whole file to answer, so a following LoadText reads it again.
bool Resources::HasText(const std::string& name) { return Assets::Read(Root() + "/resources/" + name + ".txt").has_value(); }

SpriteCatalogue SpriteCatalogue::Load(const std::string& assetsDir) {
    const std::string path = assetsDir + "/sprites.json";
    std::string text;
    if (!ReadAll(path, text)) throw SceneError(path + ": (file): cannot be read");
    nlohmann::json doc = SceneLoader::ParseJson(text, path);
    SpriteCatalogue cat;
    // A document that is not an object fails here too, since contains() is false for it.
    if (!doc.contains("sprites") || !doc["sprites"].is_object())
        throw SceneError(path + ": (file): sprites: missing object \"sprites\"");
    // Emoji pictures are copies kept in the assets' emoji folder, by code point.
    const std::string twemoji = assetsDir + "/emoji";
    for (auto& [name, e] : doc["sprites"].items()) {
        Entry entry;
        // "file" wins when an entry has both keys. With assetsDir "a", {"file": "x.png"} gives
        // "a/x.png" and {"twemoji": "1f600"} gives "a/emoji/1f600.svg".
        if (e.is_object() && e.contains("file") && e["file"].is_string())
            entry.file = assetsDir + "/" + e["file"].get<std::string>();
        else if (e.is_object() && e.contains("twemoji") && e["twemoji"].is_string())
            entry.file = twemoji + "/" + e["twemoji"].get<std::string>() + ".svg";
        else
            throw SceneError(path + ": sprites/" + name + ": picture: expected {\"file\": ...} or {\"twemoji\": ...}");
        cat.entries[name] = entry;
    }
    return cat;
}

}  // namespace eng
