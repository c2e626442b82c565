#include "engine/platform/sdl/TextLayout.h"

#include <algorithm>

namespace eng {
namespace {
int SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Letters and digits of scripts that put spaces between words stick together.
bool JoinsWord(const std::string& cp) { return cp.size() == 1 ? cp[0] != ' ' : (unsigned char)cp[0] < 0xE0; }

// Closing punctuation never starts a line: it travels with the character before it.
bool ClosesPhrase(const std::string& cp) {
    static const char* const kClosing[] = {"，", "。", "！", "？", "、", "；", "：", "）", "」", "』", "》", "…", ",", ".", "!", "?", ";", ":", ")"};
    for (const char* c : kClosing)
        if (cp == c) return true;
    return false;
}

void TrimRight(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}
}  // namespace

std::vector<std::string> SplitCodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = size_t(SequenceLength((unsigned char)s[i]));
        bool valid = i + n <= s.size();
        for (size_t k = 1; valid && k < n; ++k) valid = ((unsigned char)s[i + k] & 0xC0) == 0x80;
        if (!valid) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::string> WrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::string paragraph;
    auto wrapParagraph = [&](const std::string& para) {
        const auto cps = SplitCodePoints(para);
        std::string line;
        size_t i = 0;
        size_t unitEnd = 0;  // where the unit begun before i ends (a cut word goes on there)
        while (i < cps.size()) {
            // The next unit: a whole Latin word, or one character.
            size_t j = i + 1;
            if (i < unitEnd) {
                j = unitEnd;
            } else {
                if (JoinsWord(cps[i]))
                    while (j < cps.size() && JoinsWord(cps[j])) ++j;
                while (j < cps.size() && ClosesPhrase(cps[j])) ++j;
                unitEnd = j;
            }
            const bool space = j == i + 1 && cps[i] == " ";
            // Lay the unit on the line a character at a time until it stops
            // fitting: a word longer than the line costs one line's measuring,
            // never the rest of the word's, so wrapping is linear in the text.
            std::string candidate = line;
            size_t fit = i;
            while (fit < j) {
                candidate += cps[fit];
                if (measure(candidate) > maxWidth) break;
                ++fit;
            }
            if (fit == j || (line.empty() && (space || j - i == 1))) {
                // It fits, or it is one character that no line could hold.
                if (fit != j) {
                    candidate = line;
                    for (size_t k = i; k < j; ++k) candidate += cps[k];
                }
                if (!(line.empty() && space && !lines.empty())) line = std::move(candidate);
                i = j;
            } else if (line.empty()) {
                // A word wider than the line: cut it where it stops fitting.
                const size_t cut = std::max(fit, i + 1);
                std::string part;
                for (size_t k = i; k < cut; ++k) part += cps[k];
                lines.push_back(std::move(part));
                i = cut;
            } else {
                TrimRight(line);
                lines.push_back(line);
                line.clear();
                // A space that ends a line is not carried to the next.
                if (space) i = j;
            }
        }
        TrimRight(line);
        lines.push_back(line);
    };
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        wrapParagraph(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace eng
