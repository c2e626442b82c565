#pragma once
#include <map>
#include <optional>
#include <string>

namespace game {

// TxtReader's statics as a fresh launch has them. A new run starts from a fresh
// set (TxtReader::ResetStatics), so none can be left over.
struct TxtReaderStatics {
    std::optional<std::string> textAsset;
    std::map<std::string, std::string> dic;
};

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
    static void ResetStatics() { run_ = {}; }

private:
    static void EnsureBuilt();

    static inline TxtReaderStatics run_;
    static inline std::optional<std::string>& textAsset = run_.textAsset;
    static inline std::map<std::string, std::string>& dic = run_.dic;
};

}  // namespace game
