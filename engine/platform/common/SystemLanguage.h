#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The language the system asks for, as the catalogues name them ("en",
// "zh"): English when the system says English, Chinese otherwise (the
// game's first language), so a system in any other language plays Chinese.

// From the environment, as the C library reads it: the first of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG that is set and not empty decides ("en_GB.UTF-8",
// "en:fr" give English; "C", "zh_CN" and "de_DE" give Chinese).
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);

// From the browser's languages in the order the player prefers them
// (navigator.languages): the first decides.
std::string LanguageFromBrowser(const std::vector<std::string>& languages);

// Whether `language` is one the command line may ask for ("zh", "en").
bool IsLanguageName(const std::string& language);

}  // namespace eng
