#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace eng {

// The store's text, the same wherever it is kept (a file on the desktop, a
// browser's storage):
//
//   tomato-table-store 1
//   points=120
//   props3=1
//   check 5d2c8a11
//   end
//
// A key may hold a text instead of a number, quoted, with backslash escapes
// for a quote, a backslash, a line break and a carriage return:
//
//   font="/usr/share/fonts/wqy-microhei.ttc"
//
// (a text written before texts existed holds only numbers and reads the same).
// Keys are sorted; the "end" line tells a complete text from a cut one. The
// "check" line is the CRC-32 (in hex) of the lines above it, each ended by
// one '\n'; a text written before the check line existed has none and still
// reads. Lines may end in "\r\n".
struct StoreText {
    // A larger text is not a store this game wrote.
    static constexpr size_t kMaxBytes = 1 << 20;

    // The text of `values` and `texts` (no key in both), check line and end line included.
    static std::string Write(const std::map<std::string, int32_t>& values,
                             const std::map<std::string, std::string>& texts = {});

    struct Contents {
        std::map<std::string, int32_t> values;  // as far as the text is valid (all of it when only the check fails)
        std::map<std::string, std::string> texts;  // the keys holding a text, as far as the text is valid
        std::string damage;                     // empty when the text is whole and sound; else what is wrong and where
    };
    // Read `text`; a damaged text gives the values before its first bad line.
    static Contents Read(std::string_view text);

    // The check line's value for `body`.
    static uint32_t Crc32(std::string_view body);
    // A key goes into the text verbatim: it must be non-empty and hold no '=',
    // line break or carriage return.
    static bool KeyFits(const std::string& key);
};

}  // namespace eng
