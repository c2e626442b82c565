/*
 * Looks up the texts shown to the player, loading each language's JSON file on demand into the
 * run's state. Say asks Of for the current language, then for the fallback, and Of parses a file
 * just once and answers from the kept map afterwards. The state belongs to the run, so the
 * language, the maps and the log marks change together with it.
 */
#include "engine/assets/TextCatalogue.h"

#include "engine/assets/Resources.h"
#include "engine/base/AssetSource.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/RunPart.h"

namespace eng {
namespace {
TextCatalogueState& State() { return RunPart<TextCatalogueState>::Get(); }
std::string FileOf(const std::string& language) {
    return RunPart<ResourceRoot>::Get().assetsDir + "/text/" + language + ".json";
}
}  // namespace

// Strict on purpose: one value that is not a string throws and rejects the whole catalogue, so no
// half-read map is returned.
std::map<std::string, std::string> TextCatalogue::Parse(const std::string& text, const std::string& file) {
    nlohmann::json doc = JsonText::Parse(text, file);
    if (!doc.is_object()) throw JsonText::Fault(file, "", "a catalogue is an object of key to text");
    std::map<std::string, std::string> out;
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) throw JsonText::Fault(file, JsonText::Cut(key), "a text is a string, not " + JsonText::Quote(value));
        out[key] = value.get<std::string>();
    }
    return out;
}

const std::map<std::string, std::string>& TextCatalogue::Of(const std::string& language) {
    auto& read = State().read;
    auto it = read.find(language);
    if (it != read.end()) return it->second;
    const std::string file = FileOf(language);
    auto text = Assets::Read(file);
    // A missing file is kept as an empty map too, so it is not looked for again. If Parse throws,
    // nothing is stored and the next call reads the file anew.
    return read[language] = text ? Parse(*text, file) : std::map<std::string, std::string>{};
}

std::string TextCatalogue::Say(const std::string& key) {
    TextCatalogueState& s = State();
    const auto& shown = Of(s.language);
    if (auto it = shown.find(key); it != shown.end()) return it->second;
    // This may add a map to the state; `shown` stays valid because std::map does not move its
    // elements.
    const auto& fallback = Of(kFallback);
    auto it = fallback.find(key);
    // Marked per language and key, so the same key is logged again after a switch to another
    // language that lacks it.
    if (!s.logged[s.language + "/" + key]) {
        s.logged[s.language + "/" + key] = true;
        Log::Write("text " + key + " is missing from the " + s.language + " catalogue" +
                   (it != fallback.end() ? ", shown in " + std::string(kFallback) : ""));
    }
    return it != fallback.end() ? it->second : key;
}

std::string TextCatalogue::Say(const std::string& key, const std::vector<std::string>& values) {
    std::string text = Say(key);
    size_t at = 0;
    for (const auto& v : values) {
        const size_t hole = text.find("{}", at);
        if (hole == std::string::npos) break;
        text.replace(hole, 2, v);
        // Continues after the inserted value, so a "{}" inside a value is not filled in turn. "{}
        // of {}" with "3" and "10" fills at 0, goes on from 1, finds the next at 5 and gives "3 of
        // 10".
        at = hole + v.size();
    }
    return text;
}

bool TextCatalogue::Has(const std::string& key) {
    return Of(State().language).count(key) != 0 || Of(kFallback).count(key) != 0;
}

const std::string& TextCatalogue::Language() { return State().language; }

bool TextCatalogue::SetLanguage(const std::string& language) {
    // Of runs before the change, so a broken file throws with the old language still in place.
    if (language.empty() || Of(language).empty()) return false;
    State().language = language;
    return true;
}

}  // namespace eng
