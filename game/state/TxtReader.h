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
    // The tables of the other languages ("ConfigSay.<language>"), each built
    // at its first use.
    std::map<std::string, std::map<std::string, std::string>> translated;
};

// The say table: food name to the line the tomato asks for it with. Built
// from the text resource "ConfigSay" (Chinese) at its first use in a run;
// another language's lines are in "ConfigSay.<language>" ("ConfigSay.en"),
// and a food that one lacks is said in Chinese, with a log line.
class TxtReader {
public:
    // The line for `key` in the language shown (eng::TextCatalogue), or nothing when the table has no such key (keys
    // compare exactly). Builds the table on first use.
    static std::optional<std::string> GetContent(const std::string& key);
    // Add one "key=value" line of the resource to the table.
    static void BuildText(const std::string& line);

private:
    static void EnsureBuilt();
    static void AddLine(const std::string& line, std::map<std::string, std::string>& table, const std::string& name);
    static const std::map<std::string, std::string>& Translated(const std::string& language);

    static TxtReaderStatics& Run() { return eng::RunPart<TxtReaderStatics>::Get(); }
};

}  // namespace game
