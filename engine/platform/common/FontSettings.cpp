#include "engine/platform/common/FontSettings.h"

#include <fstream>

#include "engine/store/KeyValueStore.h"

namespace eng {

std::string FontSettings::Choose(KeyValueStore* settings, const std::function<std::string()>& find,
                                 const std::function<bool(const std::string&)>& usable, bool* fromMemory) {
    if (fromMemory) *fromMemory = false;
    if (settings) {
        const std::string kept = settings->GetText(kFontKey);
        if (!kept.empty() && usable(kept)) {
            if (fromMemory) *fromMemory = true;
            return kept;
        }
        // Gone or not a font any more: not asked about again.
        if (settings->HasKey(kFontKey)) Forget(*settings);
    }
    const std::string found = find();
    if (settings) settings->SetText(kFontKey, found);
    return found;
}

void FontSettings::Forget(KeyValueStore& settings) { settings.SetText(kFontKey, ""); }

bool FontSettings::LooksLikeFont(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char tag[4] = {};
    if (!in.read(tag, 4)) return false;
    const std::string t(tag, 4);
    return t == std::string("\0\1\0\0", 4) || t == "OTTO" || t == "ttcf" || t == "true";
}

}  // namespace eng
