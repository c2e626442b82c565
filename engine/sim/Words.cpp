#include "engine/sim/Words.h"

#include <cctype>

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

}  // namespace eng::sim
