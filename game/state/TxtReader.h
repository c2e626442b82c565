#pragma once
#include <map>
#include <optional>
#include <string>

namespace game {

// The say table: food name to the line the tomato asks for it with. Built
// from the text resource "ConfigSay" at its first use in a run.
class TxtReader {
public:
    // The line for `key`, or nothing when the table has no such key (keys
    // compare exactly). Builds the table on first use.
    static std::optional<std::string> GetContent(const std::string& key);
    // Add one "key=value" line of the resource to the table.
    static void BuildText(const std::string& line);

    // Back to a fresh launch: the next use builds the table again.
    static void ResetStatics();

private:
    static void EnsureBuilt();

    static inline std::optional<std::string> textAsset;
    static inline std::map<std::string, std::string> dic;
};

}  // namespace game
