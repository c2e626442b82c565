/*
 * Follows a "key=value" text from raw lines to the words the game says: first the line splitter
 * alone, then the lookup over small tables written to a temporary folder, then the shipped tables
 * and catalogues against the play scene and each other. A lookup takes just a key and reads the
 * resource of the running app, so an eng::App has to stand before the first one. The table is
 * built at that first lookup, which decides when a test may still change the file and when the log
 * can be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/base/SceneError.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"
#include "game/state/ConfigReader.h"
#include "game/state/TxtReader.h"
#include "tests/engine/base/TestFiles.h"

namespace {

using game::ConfigReader;
using game::TxtReader;

// Collects what the handler is given, in call order, so a test can compare a whole split with one
// list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    ConfigReader::ReadFileByLine(text, [&](const std::string& line) { out.push_back(line); });
    return out;
}

TEST(ConfigReader, SplitsAtEveryKindOfLineEnding) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // An ending closes a line and does not open another, so "a\n" is one line and "" is none.
    // "\r\n" counts as one ending but "\n\r" as two, which is why "a\n\rb" has an empty line in
    // the middle. Blanks stay in the line: the splitter does not trim.
    const std::vector<Case> cases{
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"  a = b \t\n", {"  a = b \t"}},
    };
    for (const Case& c : cases) {
        // Dumped as JSON, the "\r" and "\n" of a failing case show as escapes in the trace.
        SCOPED_TRACE(nlohmann::json(c.text).dump());
        EXPECT_EQ(Lines(c.text), c.lines);
    }
}

TEST(ConfigReader, AHandlerFailureReachesTheCaller) {
    int calls = 0;
    EXPECT_THROW(ConfigReader::ReadFileByLine("a\nb\nc",
                                              [&](const std::string&) {
                                                  if (++calls == 2) throw std::runtime_error("bad line");
                                              }),
                 std::runtime_error);
    // The throw on "b" ends the reading, so "c" is not handed over.
    EXPECT_EQ(calls, 2);
}

// An app run whose assets folder holds only a ConfigSay resource of the test's choosing.
class SayTableRun : public ::testing::Test {
protected:
    SayTableRun() {
        // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
        char tmpl[] = "/tmp/tt-say-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        dir = made ? made : "";
        std::filesystem::create_directories(dir + "/resources");
    }
    ~SayTableRun() override {
        // The run ends before its assets folder is removed. The error_code form of remove_all
        // reports a failed removal there, where a throw would leave a destructor and end the
        // program.
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void WriteResource(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before the caller goes on.
        std::ofstream(dir + "/resources/ConfigSay.txt", std::ios::binary) << text;
    }
    void StartRun() {
        // Without this the new app would be built while the old one still stands, since the
        // assignment below drops the old one last.
        app.reset();
        game::RegisterGameTypes();
        eng::AppConfig config;
        config.assetsDir = dir;
        config.store = std::make_shared<eng::MemoryStore>();
        config.makeRunParts = game::MakeRunParts;
        app = std::make_unique<eng::App>(std::move(config));
        eng::Log::SetEcho(false);
    }

    std::string dir;
    // Null until StartRun, so a test can write its resource first.
    std::unique_ptr<eng::App> app;
};

TEST_F(SayTableRun, LinesBecomeKeysAndValues) {
    struct Lookup {
        std::string key;
        // Empty means the key must not be found, which is not the same as an empty text: "egg=" is
        // found and gives "".
        std::optional<std::string> value;
    };
    struct Case {
        std::string name;
        std::string resource;
        std::vector<Lookup> lookups;
        // Counts the whole run's log: one line for each repeated key and each line without a sign.
        // "milk", "milk=cold", "corn" gives 2, while blank lines give none.
        int logLines = 0;
    };
    // Blanks are trimmed from the table's keys but not from the key asked for, so "Apple " does
    // not find "Apple". In "a = b = c" the key is "a", the value "b", and the third piece is lost.
    const std::vector<Case> cases{
        {"blanks around key, sign and value", " \t apple  =  red apple \t\n", {{"apple", "red apple"}, {" \t apple", {}}}},
        {"empty and blank lines add nothing", "\n   \n\t\nbread=warm\n\n", {{"bread", "warm"}, {"", {}}}},
        {"text after a second sign is dropped", "a = b = c\n", {{"a", "b"}, {"a = b", {}}}},
        {"keys compare exactly", "Apple=x\n", {{"Apple", "x"}, {"apple", {}}, {"APPLE", {}}, {"Apple ", {}}}},
        {"a last line without ending counts", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"every line ending", "a=1\r\nb=2\rc=3\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"an empty value is still a line", "egg=\n", {{"egg", ""}}},
        {"multi-byte text is kept whole", "rice=一碗白米饭～\n", {{"rice", "一碗白米饭～"}}},
        {"a repeated key keeps its first line", "fish=first\nfish=second\n", {{"fish", "first"}}, 1},
        {"a line without a sign is skipped", "milk\nmilk=cold\ncorn\n", {{"milk", "cold"}, {"corn", {}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteResource(c.resource);
        StartRun();
        // The lookups come before the count below, because the first of them builds the table and
        // so writes its log lines.
        for (const Lookup& l : c.lookups) EXPECT_EQ(TxtReader::GetContent(l.key), l.value) << "key \"" << l.key << "\"";
        EXPECT_EQ(int(eng::Log::Lines().size()), c.logLines);
    }
}

TEST_F(SayTableRun, BuiltOnceAtFirstUseOfTheRun) {
    WriteResource("apple=old\n");
    StartRun();
    // Not read before the first use: a change up to then is seen.
    WriteResource("apple=new\n");
    EXPECT_EQ(TxtReader::GetContent("apple"), "new");
    WriteResource("apple=newer\n");
    // The file says "newer" by now; the answer still comes from the table built by the lookup
    // above.
    EXPECT_EQ(TxtReader::GetContent("apple"), "new");
    // A new run builds it again.
    StartRun();
    EXPECT_EQ(TxtReader::GetContent("apple"), "newer");
}

TEST_F(SayTableRun, AMissingResourceIsALoadErrorNamingTheFile) {
    // No resource was written, yet the start succeeds: the error comes with the first lookup.
    StartRun();
    try {
        TxtReader::GetContent("apple");
        FAIL() << "expected a load error";
    } catch (const eng::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("ConfigSay.txt"), std::string::npos) << e.what();
    }
}

// The first component of `type` anywhere in a scene file's object tree.
nlohmann::json FindComponent(const nlohmann::json& node, const std::string& type) {
    if (node.is_object()) {
        // A match is returned before its children are searched. Objects are walked in key order,
        // as nlohmann::json sorts them, so "first" need not mean first in the file.
        if (auto t = node.find("type"); t != node.end() && *t == type) return node;
        for (auto& [key, child] : node.items())
            if (auto found = FindComponent(child, type); !found.is_null()) return found;
    } else if (node.is_array()) {
        for (auto& child : node)
            if (auto found = FindComponent(child, type); !found.is_null()) return found;
    }
    // Becomes a JSON null, which the recursion above tests for. contains() on it is false, so a
    // missing component fails the caller's asserts instead of being indexed.
    return nullptr;
}

// The shipped table speaks for every food and every combined food that the
// play scene deals, as the scene lists them: a new food needs its line.
TEST(ShippedSayTable, HasOneLineForEveryFoodName) {
    const std::string playScene = game::DefaultAssetsDir() + "/scenes/play.json";
    const nlohmann::json scene = ReadJson(playScene);
    const nlohmann::json gm = FindComponent(scene, "GM");
    const nlohmann::json juicer = FindComponent(scene, "DishJuicer");
    ASSERT_TRUE(gm.contains("food_sprites")) << "the play scene's GM lists its foods";
    ASSERT_TRUE(juicer.contains("combine_Food_Sprite_Num")) << "the play scene's juicer lists its combinations";
    const auto foods = gm["food_sprites"].get<std::vector<std::string>>();
    const auto combinations = juicer["combine_Food_Sprite_Num"].get<std::vector<std::string>>();
    // A deal lays out three different foods, so a shorter list could not fill the table.
    ASSERT_GE(foods.size(), 3u);
    ASSERT_FALSE(combinations.empty());
    std::vector<std::string> names = foods;
    for (const std::string& entry : combinations) {
        const size_t dash = entry.find('-');
        ASSERT_NE(dash, std::string::npos) << entry;
        // An entry holds two indexes into the food list, and its name is both foods joined: "3-5"
        // with banana at 3 and milk at 5 gives "bananamilk". at() throws on an index past the
        // list, which fails the test.
        names.push_back(foods.at(std::stoul(entry.substr(0, dash))) + foods.at(std::stoul(entry.substr(dash + 1))));
    }

    eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
    config.store = std::make_shared<eng::MemoryStore>();
    eng::App app(std::move(config));
    eng::Log::SetEcho(false);
    for (const std::string& name : names) {
        const auto line = TxtReader::GetContent(name);
        ASSERT_TRUE(line.has_value()) << "no line for " << name;
        EXPECT_FALSE(line->empty()) << name;
    }
    EXPECT_TRUE(eng::Log::Lines().empty()) << "the shipped table has no repeated key and no line without \"=\"";

    // The loop above proves that each name has a line; equal counts then prove that no line is
    // left over. Eighteen foods and seven combinations need 25 lines. Only truly empty lines are
    // passed over, so one made of blanks would count.
    int keys = 0;
    ConfigReader::ReadFileByLine(eng::Resources::LoadText("ConfigSay"), [&](const std::string& line) {
        if (!line.empty()) ++keys;
    });
    EXPECT_EQ(keys, int(names.size())) << "a line for a name no food can have";
}


// The keys of a "key=value" resource, in order.
std::vector<std::string> KeysOf(const std::string& resource) {
    std::vector<std::string> keys;
    ConfigReader::ReadFileByLine(eng::Resources::LoadText(resource), [&](const std::string& line) {
        // Cuts at the first sign and does not trim, so a blank before the sign stays in the key
        // and shows up as a difference.
        if (const size_t eq = line.find('='); eq != std::string::npos) keys.push_back(line.substr(0, eq));
    });
    // set_difference needs both of its ranges sorted. Repeated keys are kept, so a key found twice
    // in one table and once in the other is reported as well.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A food added to the Chinese table without its English line (or an English
// line left over for a food there is not) shows here, by name.
TEST(ShippedSayTable, EveryFoodHasItsEnglishLineAndNoOther) {
    eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
    config.store = std::make_shared<eng::MemoryStore>();
    eng::App app(std::move(config));
    eng::Log::SetEcho(false);
    const std::vector<std::string> zh = KeysOf("ConfigSay"), en = KeysOf("ConfigSay.en");
    std::vector<std::string> missing, extra;
    std::set_difference(zh.begin(), zh.end(), en.begin(), en.end(), std::back_inserter(missing));
    std::set_difference(en.begin(), en.end(), zh.begin(), zh.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "foods without an English line: " << ::testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << "English lines for no food: " << ::testing::PrintToString(extra);
    std::map<std::string, std::string> chinese;
    // Taken before the switch to English, because GetContent answers in the language set at the
    // time.
    for (const std::string& food : zh) chinese[food] = TxtReader::GetContent(food).value_or("");
    ASSERT_TRUE(eng::TextCatalogue::SetLanguage("en"));
    for (const std::string& food : zh) {
        const auto line = TxtReader::GetContent(food);
        ASSERT_TRUE(line.has_value()) << food;
        // Equal texts would mean that the lookup still gives the Chinese line or that the English
        // one was never translated.
        EXPECT_NE(*line, chinese[food]) << food << " is said in Chinese";
    }
    EXPECT_TRUE(eng::Log::Lines().empty()) << ::testing::PrintToString(eng::Log::Lines());
}

// Every key of the Chinese catalogue has its English text, no English text
// is left over, and each has as many holes ("{}") as its Chinese one.
TEST(ShippedCatalogues, EnglishHasEveryChineseKeyAndNoOther) {
    eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
    eng::App app(std::move(config));
    const auto& zh = eng::TextCatalogue::Of("zh");
    const auto& en = eng::TextCatalogue::Of("en");
    ASSERT_FALSE(zh.empty());
    for (const auto& [key, text] : zh) {
        auto it = en.find(key);
        if (it == en.end()) {
            ADD_FAILURE() << "no English text for " << key;
            // There is no entry to read, so the checks below must be skipped; the loop goes on and
            // names every missing key in one run.
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << key;
        const auto holes = [](const std::string& t) {
            int n = 0;
            // Goes on two characters after each find, so "{}{}" counts as 2. Only the bare pair
            // counts, not a brace with something inside.
            for (size_t at = t.find("{}"); at != std::string::npos; at = t.find("{}", at + 2)) n++;
            return n;
        };
        EXPECT_EQ(holes(it->second), holes(text)) << key;
    }
    for (const auto& [key, text] : en) EXPECT_TRUE(zh.count(key)) << "English text for no Chinese one: " << key;
}

}  // namespace
