#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace eng::sim {

// How the scenario runner writes what it answers: every answer is one line of
// valid UTF-8, whatever a text, a key or an exception message holds.

// `s` with every byte that is not part of a valid UTF-8 character written as
// the four characters \xNN, so any text or key can go into a JSON answer.
std::string EscapeBadUtf8(const std::string& s);

// `j` as JSON text, its strings and keys made valid UTF-8 first (dumping text
// that is not UTF-8 would throw). Every answer's JSON goes through here.
std::string Dumped(const nlohmann::json& j, int indent = -1);

// `s` as a JSON string, as an answer quotes a word or a text.
std::string Quote(const std::string& s);

// `s` with its line breaks made spaces: answers go back one per line.
std::string OneLine(std::string s);

}  // namespace eng::sim
