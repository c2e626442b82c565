/*
 * Breaks a scenario line into words in two stateless passes. SplitWords treats '#' as ordinary
 * text, so a comment has to be removed with StripComment first.
 */
#include "engine/sim/Words.h"

#include <cctype>

namespace eng::sim {

std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        // Steps over the escaped character, so \" inside quotes does not end them.
        if (quoted && ch == '\\') ++i;
        else if (ch == '"') quoted = !quoted;
        // Inside a word ("Panel/#2") a '#' never starts a comment.
        else if (!quoted && ch == '#' && (i == 0 || std::isspace((unsigned char)line[i - 1])) &&
                 !(i + 1 < line.size() && std::isdigit((unsigned char)line[i + 1])))
            return line.substr(0, i);
    }
    return line;
}

bool SplitWords(const std::string& line, std::vector<Word>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace((unsigned char)line[i])) ++i;
        if (i >= line.size()) break;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // The character after a backslash is taken literally: \n gives the letter n, not a
                // line break.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w.text += line[i++];
            }
            // Words completed before the open quote stay in `words`.
            if (i >= line.size()) return false;
            ++i;
        } else {
            while (i < line.size() && !std::isspace((unsigned char)line[i])) w.text += line[i++];
        }
        // Counts quotes and backslashes: for "a b" at the line's start, end is 5 while text has 3
        // characters.
        w.end = i;
        words.push_back(std::move(w));
    }
    return true;
}

}  // namespace eng::sim
