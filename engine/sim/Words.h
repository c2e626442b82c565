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

// Split `line` at white space into `words`. A quoted word may hold spaces
// and escapes: \" \\ \n \r \t, \xHH (any byte), and a backslash before any
// other character stands for that character. False when a quote is left open.
bool SplitWords(const std::string& line, std::vector<Word>& words);

// `s` as a quoted word that SplitWords reads back as `s`, whatever it holds:
// line breaks, control bytes and '$' (which would start a replacement) are
// escaped, so the word can neither end its line nor start another command.
std::string QuotedWord(const std::string& s);

}  // namespace eng::sim
