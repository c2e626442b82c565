#include "game/state/TxtReader.h"

#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "game/state/ConfigReader.h"

namespace game {
namespace {
std::string Trim(const std::string& s) {
    const char* blanks = " \t\v\f\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

void TxtReader::EnsureBuilt() {
    TxtReaderStatics& run = Run();
    if (run.textAsset) return;
    run.textAsset = eng::Resources::LoadText("ConfigSay");
    run.dic.clear();
    ConfigReader::ReadFileByLine(*run.textAsset, BuildText);
}

std::optional<std::string> TxtReader::GetContent(const std::string& key) {
    EnsureBuilt();
    const auto& dic = Run().dic;
    auto it = dic.find(key);
    if (it == dic.end()) return std::nullopt;
    return it->second;
}

void TxtReader::BuildText(const std::string& line) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) return;
    const size_t eq = trimmed.find('=');
    // Authoring slips in the resource: say so once and keep the table usable.
    if (eq == std::string::npos) {
        eng::Log::Write("ConfigSay: line without \"=\" skipped: " + trimmed);
        return;
    }
    const std::string key = Trim(trimmed.substr(0, eq));
    const size_t next = trimmed.find('=', eq + 1);
    const std::string value = Trim(trimmed.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1));
    if (!Run().dic.emplace(key, value).second) eng::Log::Write("ConfigSay: repeated key \"" + key + "\" skipped; the first line holds");
}

}  // namespace game
