#pragma once
// Unicode's conformance files for breaking text (LineBreakTest.txt,
// GraphemeBreakTest.txt in Debian's unicode-data), read at test time, and
// the run of one breaker over every case.
#include <cstdint>
#include <fstream>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tt_test {

// Where Debian's unicode-data puts the files.
inline const std::string kUnicodeTestDir = "/usr/share/unicode/auxiliary/";

// One line of a file: the code points and, for each of the size() + 1
// places between them, whether the text may break there.
struct BreakCase {
    int line = 0;
    std::u32string text;
    std::vector<bool> breaks;
};

// Every case of the file at `path` ("÷ 0023 × 0308 ÷" lines); none when it
// cannot be opened.
inline std::vector<BreakCase> ReadBreakCases(const std::string& path) {
    std::vector<BreakCase> cases;
    std::ifstream in(path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        BreakCase c;
        c.line = number;
        for (std::string w; words >> w;) {
            if (w == "\xC3\xB7") c.breaks.push_back(true);  // ÷
            else if (w == "\xC3\x97") c.breaks.push_back(false);  // ×
            else c.text.push_back(char32_t(std::stoul(w, nullptr, 16)));
        }
        if (!c.text.empty()) cases.push_back(std::move(c));
    }
    return cases;
}

// The places (1 .. size() - 1) where `got` (size() + 1 answers) differs from
// the file; a text's start and end are not asked.
inline std::vector<size_t> Mismatches(const BreakCase& c, const std::vector<bool>& got) {
    std::vector<size_t> out;
    for (size_t k = 1; k < c.text.size(); ++k)
        if (k >= got.size() || got[k] != c.breaks[k]) out.push_back(k);
    return out;
}

// "line 123: 0023 × 0308 ÷! 0023": the case with the breaker's answers, a
// "!" after each that differs from the file's.
inline std::string Describe(const BreakCase& c, const std::vector<bool>& got) {
    std::ostringstream o;
    o << "line " << c.line << ":";
    for (size_t k = 0; k < c.text.size(); ++k) {
        if (k > 0) o << (got[k] ? " \xC3\xB7" : " \xC3\x97") << (got[k] != c.breaks[k] ? "!" : "");
        char hex[16];
        std::snprintf(hex, sizeof hex, " %04X", unsigned(c.text[k]));
        o << hex;
    }
    return o.str();
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Where both our breakers knowingly part from the conformance file (ICU's
// rules do, and the page's follows them so both wrap alike): each says why
// and recognises its places (the case, the place before which the answers
// differ). Every other place must agree, and each of these must still
// happen (a breaker that drops one shows here).
struct KnownDifference {
    const char* reason;
    std::function<bool(const std::u32string& s, size_t k)> at;
};
inline const KnownDifference kKnownDifferences[] = {
    {"a hyphen opening the text stays with the word after it (\"-#\", \"-ก\"): both keep the "
     "word-initial hyphen rule that later Unicode versions adopt",
     [](const std::u32string& s, size_t k) { return s[0] == U'-' && (k == 1 || (k == 2 && s[1] == 0x0308)); }},
    {"a full stop or comma before a digit is read as the number's own (\",0\", \"a.2\", \" .35\"): "
     "our number rule starts a number at its separator, the file's only after a digit",
     [](const std::u32string& s, size_t k) {
         const size_t sep = s[k] == '.' ? k : k - 1;  // " ÷ .35": the break before the full stop
         return (s[sep] == '.' || s[sep] == ',' || (s[sep] == 0x0308 && sep > 0 && s[sep - 1] == ',')) &&
                sep + 1 < s.size() && IsDigit(s[sep + 1]);
     }},
};

// Runs `breaker` (size() + 1 answers) over LineBreakTest.txt: a failure for
// each place that differs but for the known differences, which must each
// still occur. Skips the test when the file is missing.
inline void CheckLineBreakConformance(const std::function<std::vector<bool>(const std::u32string&)>& breaker) {
    const auto cases = ReadBreakCases(kUnicodeTestDir + "LineBreakTest.txt");
    if (cases.empty()) GTEST_SKIP() << kUnicodeTestDir << "LineBreakTest.txt is missing (Debian's unicode-data)";
    std::map<const char*, int> seen;
    for (const auto& c : cases) {
        const std::vector<bool> got = breaker(c.text);
        for (size_t k : Mismatches(c, got)) {
            const KnownDifference* known = nullptr;
            for (const auto& d : kKnownDifferences)
                if (d.at(c.text, k)) known = &d;
            if (known) ++seen[known->reason];
            else ADD_FAILURE() << Describe(c, got) << " (place " << k << ")";
        }
    }
    for (const auto& d : kKnownDifferences) EXPECT_GT(seen[d.reason], 0) << "no longer differs: " << d.reason;
}

}  // namespace tt_test
