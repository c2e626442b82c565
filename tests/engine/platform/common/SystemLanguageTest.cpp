/*
 * Checks how the game settles on "en" or "zh" from environment variables, from a browser's
 * language list, and from a launch option, a stored choice and the system's language. Each
 * function gets its input as arguments, so no case depends on the machine the tests run on. Where
 * the deciding source names neither language, "zh" comes out.
 */
#include "engine/platform/common/SystemLanguage.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"

namespace eng {
namespace {

// The environment's languages: the first of LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG that is set and not empty decides.
TEST(SystemLanguage, TheFirstVariableSetDecides) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
    };
    // The language part must match whole: "en" and "en_US.UTF-8" give en, "eno" gives zh. A
    // LANGUAGE list is judged by its first entry, so "en_GB:zh_CN" gives en.
    const std::vector<Case> cases{
        {{}, "zh"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {{{"LANG", "de_DE.UTF-8"}}, "zh"},
        {{{"LANG", "C"}}, "zh"},
        {{{"LANG", "en"}}, "en"},
        {{{"LANG", "eno"}}, "zh"},
        {{{"LANGUAGE", "en_GB:zh_CN"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        {{{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US.UTF-8"}}, "zh"},
        {{{"LANGUAGE", ""}, {"LC_ALL", "en_AU.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        {{{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "zh"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
    };
    for (const Case& c : cases) {
        // Returns null for a name the case leaves out but "" for one set to nothing, so both kinds
        // of absence are tried.
        const auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        std::string shown;
        for (auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(LanguageFromEnvironment(getenv), c.language) << shown;
    }
}

TEST(SystemLanguage, TheBrowsersFirstLanguageDecides) {
    EXPECT_EQ(LanguageFromBrowser({"en-US", "zh-CN"}), "en");
    EXPECT_EQ(LanguageFromBrowser({"zh-CN", "en-US"}), "zh");
    // The second entry is not consulted, even though it is a supported language.
    EXPECT_EQ(LanguageFromBrowser({"fr-FR", "en"}), "zh");
    EXPECT_EQ(LanguageFromBrowser({}), "zh");
}

// --lang for one launch beats the start screen's choice, which beats the system.
TEST(SystemLanguage, LaunchThenChoiceThenSystem) {
    EXPECT_EQ(App::PickLanguage("en", "zh", "zh"), "en");
    EXPECT_EQ(App::PickLanguage("zh", "en", "en"), "zh");
    EXPECT_EQ(App::PickLanguage("", "en", "zh"), "en");
    EXPECT_EQ(App::PickLanguage("", "", "en"), "en");
    EXPECT_EQ(App::PickLanguage("", "", ""), "zh");
}

}  // namespace
}  // namespace eng
