#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The UTF-8 code points of `s` as byte ranges; a broken byte counts as one
// character so nothing is lost or read past the end.
std::vector<std::string> SplitCodePoints(const std::string& s);
// Wrap `text` into lines no wider than `maxWidth` as `measure` counts width.
// Explicit line breaks are kept; Latin words break at spaces (a word wider
// than a line is cut between characters); CJK text breaks between any two
// characters.
std::vector<std::string> WrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& measure);

}  // namespace eng
