/*
 * Reduces the language tags of the environment or the browser to "en" or "zh", looking only at how
 * the deciding tag begins.
 */
#include "engine/platform/common/SystemLanguage.h"

namespace eng {
namespace {
// "en", "en_US.UTF-8", "en-GB", "EN" say English.
bool SaysEnglish(const std::string& tag) {
    if (tag.size() < 2) return false;
    const bool en = (tag[0] == 'e' || tag[0] == 'E') && (tag[1] == 'n' || tag[1] == 'N');
    // The "en" must end there or at a separator, so "enm" is not English.
    return en && (tag.size() == 2 || tag[2] == '_' || tag[2] == '-' || tag[2] == '.' || tag[2] == ':' || tag[2] == '@');
}
}  // namespace

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        // The first non-empty value settles it: LANGUAGE "de" with LANG "en_US" gives "zh".
        if (value && *value) return SaysEnglish(value) ? "en" : "zh";
    }
    return "zh";
}

std::string LanguageFromBrowser(const std::vector<std::string>& languages) {
    return !languages.empty() && SaysEnglish(languages.front()) ? "en" : "zh";
}

bool IsLanguageName(const std::string& language) { return language == "zh" || language == "en"; }

}  // namespace eng
