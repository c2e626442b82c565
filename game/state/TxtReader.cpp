/*
 * Finds the line for a food, trying the shown language's table before the base one. Each table is
 * parsed from its text resource on first use and then kept in the run state. GetContent therefore
 * calls EnsureBuilt before it reads dic. Both kinds of table are filled through AddLine, so they
 * share the same rules for trimming, bad lines and repeated keys.
 */
#include "game/state/TxtReader.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/base/Log.h"
#include "game/state/ConfigReader.h"

namespace game {
namespace {
std::string Trim(const std::string& s) {
    const char* blanks = " \t\v\f\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    // For " ab " the first and last positions are 1 and 2, giving a length of 2.
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

void TxtReader::EnsureBuilt() {
    TxtReaderStatics& run = Run();
    // The loaded text doubles as the built mark, so even an empty resource is loaded only once per
    // run.
    if (run.textAsset) return;
    run.textAsset = eng::Resources::LoadText("ConfigSay");
    run.dic.clear();
    ConfigReader::ReadFileByLine(*run.textAsset, BuildText);
}

const std::map<std::string, std::string>& TxtReader::Translated(const std::string& language) {
    auto& translated = Run().translated;
    if (auto it = translated.find(language); it != translated.end()) return it->second;
    // The empty table is inserted before the resource is looked for, so a language without one is
    // remembered and not checked again. Map references survive later insertions, so the returned
    // table stays valid when another language is added.
    auto& table = translated[language];
    const std::string name = "ConfigSay." + language;
    if (!eng::Resources::HasText(name)) return table;
    ConfigReader::ReadFileByLine(eng::Resources::LoadText(name), [&](const std::string& line) { AddLine(line, table, name); });
    return table;
}

std::optional<std::string> TxtReader::GetContent(const std::string& key) {
    EnsureBuilt();
    const auto& dic = Run().dic;
    const std::string& language = eng::TextCatalogue::Language();
    if (language != eng::TextCatalogue::kFallback) {
        const auto& table = Translated(language);
        if (auto it = table.find(key); it != table.end()) return it->second;
        // Logged only when the base table can stand in; a key missing from both gives nothing,
        // silently.
        if (dic.count(key)) eng::Log::Write("ConfigSay." + language + ": no line for \"" + key + "\"; said in Chinese");
    }
    auto it = dic.find(key);
    if (it == dic.end()) return std::nullopt;
    return it->second;
}

void TxtReader::BuildText(const std::string& line) { AddLine(line, Run().dic, "ConfigSay"); }

void TxtReader::AddLine(const std::string& line, std::map<std::string, std::string>& table, const std::string& name) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) return;
    const size_t eq = trimmed.find('=');
    // Authoring slips in the resource: say so once and keep the table usable.
    if (eq == std::string::npos) {
        eng::Log::Write(name + ": line without \"=\" skipped: " + trimmed);
        return;
    }
    const std::string key = Trim(trimmed.substr(0, eq));
    const size_t next = trimmed.find('=', eq + 1);
    // The value ends at a second "=": "a = b = c" gives key "a" and value "b".
    const std::string value = Trim(trimmed.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1));
    if (!table.emplace(key, value).second) eng::Log::Write(name + ": repeated key \"" + key + "\" skipped; the first line holds");
}

}  // namespace game
