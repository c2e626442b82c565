#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace eng::sim {

// A word of a scenario line: its text (quotes and escapes taken off), whether
// it was quoted, and the offset in the line just past it.
struct Word {
    std::string text;
    bool quoted = false;
    size_t end = 0;
};

// `line` without its comment: '#' outside quotes at the start of a word
// starts one, except "#N" (a child index, as in "#0/Title").
std::string StripComment(const std::string& line);

// Split `line` at white space into `words`; a quoted word may hold spaces and
// \" escapes. False when a quote is left open.
bool SplitWords(const std::string& line, std::vector<Word>& words);

}  // namespace eng::sim
