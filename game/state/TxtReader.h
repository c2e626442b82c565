#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/base/RunPart.h"

namespace game {

// TxtReader's statics as a fresh launch has them: a part of the run state
// (eng::RunPart), so every run builds the table afresh.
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

private:
    static void EnsureBuilt();

    static TxtReaderStatics& Run() { return eng::RunPart<TxtReaderStatics>::Get(); }
};

}  // namespace game
