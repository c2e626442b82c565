/*
 * Feeds faulty JSON to the parser and checks the wording of the error it throws, then checks how
 * long values are shortened for quoting. An error starts with the file name and the path to the
 * field, such as objects[1].rect.pos[1], or (file) when no field was entered. Messages stay short
 * however large the input, and that rests on the same kind of cutting the second test checks
 * directly.
 */
#include "engine/base/JsonText.h"

#include <gtest/gtest.h>

#include "tests/engine/base/HostileFiles.h"

namespace eng {
namespace {

// Each fault names the file and the field it was found in, in the scene
// error's form, and says what was wrong.
TEST(JsonText, AFaultNamesTheFileAndTheField) {
    const struct {
        const char* what;
        std::string text;
        std::string says;  // the start of the message
        const char* then;  // a part further on
    } cases[] = {
        {"a number too big at the top", "1e309", "f.json: (file): not valid JSON: ", "number overflow"},
        {"a number too big in a field", R"({"email": 1e309})", "f.json: email: not valid JSON: ", "1e309"},
        {"a number too big in a list", "[1, 2, -1e309]", "f.json: [2]: not valid JSON: ", "overflow"},
        {"deep in lists and objects", R"({"objects": [{"a": 1}, {"rect": {"pos": [0, 1e400]}}]})",
         "f.json: objects[1].rect.pos[1]: not valid JSON: ", "overflow"},
        {"a bad word after a field", R"({"a": 1, "b": nope})", "f.json: b: not valid JSON: ", "syntax error"},
        {"cut short", R"({"a": [1, )", "f.json: a[1]: not valid JSON: ", "unexpected end"},
        {"a long string left open", R"({"a": ")" + std::string(100000, 's'), "f.json: a: not valid JSON: ",
         "last read: '\"sssss"},
        {"a long run of line breaks after a field", "{\"a\": 1," + std::string(100000, '\n'), "f.json: a: not valid JSON: ",
         "unexpected end"},
        {"nested 50,000 levels", HostileFiles::Nested(50000), "f.json: (file): nested deeper than 144 levels", ""},
        {"nested one level too deep", HostileFiles::Nested(JsonText::kMaxDepth + 1),
         "f.json: (file): nested deeper than 144 levels", ""},
        {"deep in long names", [] {
             // A hundred objects, one inside the other, stay under the depth limit, so the number
             // is what fails. The full path would take 100 * 50 letters and 99 dots, 5099 bytes,
             // far over the 600 allowed below; only its first two names are checked.
             std::string t;
             for (int i = 0; i < 100; ++i) t += "{\"" + std::string(50, char('a' + i % 26)) + "\": ";
             return t + "1e309";
         }(),
         "f.json: " + std::string(50, 'a') + "." + std::string(50, 'b'), "overflow"},
        {"a long field's name", "{\"" + std::string(5000, 'k') + "\": 1e309}", "f.json: " + std::string(60, 'k') + "...: ",
         "overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)JsonText::Parse(c.text, "f.json");
            // Not fatal, so the remaining rows still run.
            ADD_FAILURE() << "parsed";
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.substr(0, c.says.size()), c.says) << msg;
            EXPECT_NE(msg.find(c.then), std::string::npos) << msg;
            // The JSON library starts its own messages with this tag; it must not reach the reader
            // of the error.
            EXPECT_EQ(msg.find("[json.exception"), std::string::npos) << msg;
            EXPECT_LT(msg.size(), 600u) << msg;
        }
    }
    // Exactly at the limit parses, the other side of the kMaxDepth + 1 row above.
    EXPECT_NO_THROW((void)JsonText::Parse(HostileFiles::Nested(JsonText::kMaxDepth), "f.json"));
    EXPECT_EQ(JsonText::Parse(R"({"a": [1, {"b": 2}], "c": 3})", "f.json")["c"], 3);
}

TEST(JsonText, AQuoteIsCutShortAtACharactersStart) {
    nlohmann::json wide = nlohmann::json::array();
    // The inner braces make an object with one key, {"k": i}, not a list of two.
    for (int i = 0; i < 100000; ++i) wide.push_back({{"k", i}});
    const std::string q = JsonText::Quote(wide);
    EXPECT_EQ(q.substr(0, 10), R"([{"k": 0},)");
    // The three extra bytes are the dots, which are added after the cut.
    EXPECT_LE(q.size(), JsonText::kQuoteBytes + 3);
    EXPECT_TRUE(q.ends_with("...")) << q;
    EXPECT_EQ(JsonText::Quote(nlohmann::json(5)), "5");
    EXPECT_EQ(JsonText::Quote(nlohmann::json("short")), "\"short\"");
    // 59 bytes then a character of three: the cut falls before it, not inside.
    const std::string s = std::string(59, 'a') + "番茄";
    // The text is 59 + 2 * 3 = 65 bytes. Keeping 60 or 61 would leave a broken piece of the first
    // wide character, so the whole character goes.
    EXPECT_EQ(JsonText::Cut(s), std::string(59, 'a') + "...");
    EXPECT_EQ(JsonText::Cut("番茄"), "番茄");
}

}  // namespace
}  // namespace eng
