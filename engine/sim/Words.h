#pragma once
#include <cstddef>
#include <cstdint>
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

// `s` without white space at either end.
std::string Trim(const std::string& s);

// A word as a number: the whole word, nothing left over. A float must be
// finite; an int is any long long.
bool ParseFloat(const std::string& s, float& out);
bool ParseInt(const std::string& s, long long& out);
// A seed: any unsigned 64-bit number, in decimal.
bool ParseSeed(const std::string& s, uint64_t& out);
// "#3" -> 3 (a child index in a path); -1 when `s` is not an index.
int ChildIndex(const std::string& s);

}  // namespace eng::sim
