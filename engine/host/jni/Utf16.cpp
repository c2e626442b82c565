/*
 * Converts text between UTF-8 and UTF-16, and into the modified UTF-8 that JNI takes for names.
 * Decoding goes one code point at a time and never fails: broken input becomes U+FFFD and reading
 * goes on after it. ToModifiedUtf8 goes through UTF-16 first, because that form encodes each half
 * of a surrogate pair separately.
 */
#include "engine/host/jni/Utf16.h"

#include <cstdint>

namespace eng::jni {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The next code point of `s` from `i` (moved past it); broken input gives U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    // The smallest value that needs this length; anything below it is an overlong form. C0 80
    // decodes to 0, under 0x80, and is refused.
    char32_t least;
    if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F, least = 0x80;
    else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F, least = 0x800;
    else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07, least = 0x10000;
    else {
        // A stray continuation byte or F8 and above: skipping one byte keeps the caller's loop
        // moving.
        ++i;
        return kReplacement;
    }
    size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        // In E2 82 41 the 41 breaks the sequence, so the result is one U+FFFD and then a plain A.
        if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
            i = k;  // resume at the byte that broke the sequence
            return kReplacement;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// Surrogate values are encoded like any other three-byte value; ToModifiedUtf8 relies on this.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::u16string ToUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x10000) {
            out += char16_t(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the top ten bits give D83D, the low ten DE00.
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string FromUtf16(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);  // a half without its other half
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string ToModifiedUtf8(const std::string& utf8) {
    std::string out;
    for (char16_t u : ToUtf16(utf8)) {
        // A zero takes two bytes so that it cannot end the C string early. U+1F600 comes out as
        // six bytes, ED A0 BD ED B8 80.
        if (u == 0) out += "\xC0\x80";
        else AppendUtf8(out, u);  // each UTF-16 unit alone, halves included
    }
    return out;
}

}  // namespace eng::jni
