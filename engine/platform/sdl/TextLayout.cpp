#include "engine/platform/sdl/TextLayout.h"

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
        while (i < cps.size()) {
            // The next unit: a whole Latin word, or one character.
            size_t j = i + 1;
            if (JoinsWord(cps[i]))
                while (j < cps.size() && JoinsWord(cps[j])) ++j;
            while (j < cps.size() && ClosesPhrase(cps[j])) ++j;
            std::string unit;
            for (size_t k = i; k < j; ++k) unit += cps[k];
            if (measure(line + unit) <= maxWidth || line.empty()) {
                if (line.empty() && unit != " " && measure(unit) > maxWidth && j - i > 1) {
                    // A word wider than the line: cut it where it stops fitting.
                    size_t k = i;
                    std::string part;
                    while (k < j && (part.empty() || measure(part + cps[k]) <= maxWidth)) part += cps[k++];
                    lines.push_back(part);
                    i = k;
                    continue;
                }
                if (!(line.empty() && unit == " " && !lines.empty())) line += unit;
                i = j;
            } else {
                TrimRight(line);
                lines.push_back(line);
                line.clear();
                // A space that ends a line is not carried to the next.
                if (unit == " ") i = j;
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
