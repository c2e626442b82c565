// The desktop's and headless build's answer to the shared layout's breaker
// seam: ICU's line and character break iterators for the text's language.
#include "engine/platform/common/TextBreaks.h"

#include <map>
#include <stdexcept>
#include <memory>
#include <string>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

namespace eng {
namespace {
// The two iterators for one language, made once per thread (an iterator is
// not shared between threads, and making one reads ICU's rules).
struct Iterators {
    std::unique_ptr<icu::BreakIterator> lines, characters;
};

Iterators& IteratorsFor(const char* language) {
    thread_local std::map<std::string, Iterators> made;
    Iterators& it = made[language];
    if (!it.lines) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(language);
        it.lines.reset(icu::BreakIterator::createLineInstance(locale, status));
        it.characters.reset(icu::BreakIterator::createCharacterInstance(locale, status));
        // ICU's data is part of the library: failing here means a broken install.
        if (U_FAILURE(status) || !it.lines || !it.characters)
            throw std::runtime_error(std::string("ICU has no break iterators for \"") + language + "\": " + u_errorName(status));
    }
    return it;
}

// Each break `iter` finds in the text, as code point indices.
std::vector<bool> Breaks(icu::BreakIterator& iter, const icu::UnicodeString& text, const std::vector<size_t>& cpAt, size_t n) {
    std::vector<bool> out(n + 1, false);
    iter.setText(text);
    for (int32_t b = iter.first(); b != icu::BreakIterator::DONE; b = iter.next()) out[cpAt[size_t(b)]] = true;
    return out;
}
}  // namespace

TextBreaks FindTextBreaks(std::u32string_view s, const char* language) {
    const size_t n = s.size();
    // UTF-16 for ICU, and for each of its units the code point it belongs
    // to; what is no code point (a surrogate, past U+10FFFF) reads as U+FFFD.
    icu::UnicodeString text;
    std::vector<size_t> cpAt;
    cpAt.reserve(n * 2 + 1);
    for (size_t k = 0; k < n; ++k) {
        const char32_t c = s[k];
        const bool valid = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        text.append(UChar32(valid ? c : 0xFFFD));
        while (size_t(text.length()) > cpAt.size()) cpAt.push_back(k);
    }
    cpAt.push_back(n);
    Iterators& it = IteratorsFor(language);
    TextBreaks t{Breaks(*it.lines, text, cpAt, n), Breaks(*it.characters, text, cpAt, n)};
    t.lineBreak[0] = false;
    t.lineBreak[n] = true;
    t.clusterStart[0] = t.clusterStart[n] = true;
    return t;
}

}  // namespace eng
