/*
 * Cuts a scenario line into words and reads numbers, seeds and child indices from them.
 * StripComment and SplitWords both go through a line byte by byte and treat a backslash inside
 * quotes as an escape, so an escaped quote does not end a word. QuotedWord is the way back:
 * SplitWords reads its result as the original text. The parsers report bad input through their
 * result, not by throwing, and their output may have been changed even when they return false.
 */
#include "engine/sim/Words.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace eng::sim {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        // Steps over the escaped character, so \" does not close the quotes.
        if (quoted && ch == '\\') ++i;
        else if (ch == '"') quoted = !quoted;
        // Inside a word ("Panel/#2") a '#' never starts a comment.
        else if (!quoted && ch == '#' && (i == 0 || std::isspace((unsigned char)line[i - 1])) &&
                 !(i + 1 < line.size() && std::isdigit((unsigned char)line[i + 1])))
            return line.substr(0, i);
    }
    return line;
}

// False means a quote was left open; words then holds what came before it.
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
                // A backslash that ends the line has nothing to escape and is kept as it is.
                if (line[i] != '\\' || i + 1 >= line.size()) {
                    w.text += line[i++];
                    continue;
                }
                const char e = line[i + 1];
                i += 2;
                if (e == 'n') w.text += '\n';
                else if (e == 'r') w.text += '\r';
                else if (e == 't') w.text += '\t';
                else if (e == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 && HexDigit(line[i + 1]) >= 0) {
                    // Two hex digits make one byte: \x41 gives 4 * 16 + 1 = 65, the letter A.
                    // Without two digits the x stands for itself.
                    w.text += char(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
                    i += 2;
                } else {
                    // \" and \\, and any other character stands for itself.
                    w.text += e;
                }
            }
            if (i >= line.size()) return false;
            ++i;
        } else {
            while (i < line.size() && !std::isspace((unsigned char)line[i])) w.text += line[i++];
        }
        // One past the word, closing quote included, so a caller can cut the rest of the line from
        // here.
        w.end = i;
        words.push_back(std::move(w));
    }
    return true;
}

std::string QuotedWord(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') (out += '\\') += c;
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        // Control bytes, and '$' so that no "${" is replaced before the line is split.
        else if (b < 0x20 || b == 0x7f || c == '$') ((out += "\\x") += hex[b >> 4]) += hex[b & 0xF];
        else out += c;
    }
    return out + "\"";
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b])) ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        // The whole word must be used, so "1.5x" is refused, as are "inf" and "nan".
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseInt(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool ParseSeed(const std::string& s, uint64_t& out) {
    // Takes no sign for an unsigned type, so "-1" is refused instead of wrapping to a huge seed.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && error == std::errc() && end == s.data() + s.size();
}

// "#12" gives 12; "#", "#1a" and a number too large for int give -1.
int ChildIndex(const std::string& s) {
    if (s.size() < 2 || s[0] != '#') return -1;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return -1;
    try {
        return std::stoi(s.substr(1));
    } catch (...) {
        return -1;
    }
}

}  // namespace eng::sim
