#pragma once
#include <string>

namespace eng {

class KeyValueStore;

// The font to draw with: `explicitFile` if given, else $TT_FONT, else the one
// remembered in `settings` (FontSettings) while it is still there, else a
// CJK font found through fontconfig, remembered in `settings` from then on
// (`settings` may be null: nothing remembered). Throws FrontendError naming
// what it tried. `fromMemory`, when given, says whether it was the remembered one.
std::string FindFont(const std::string& explicitFile, KeyValueStore* settings = nullptr, bool* fromMemory = nullptr);

}  // namespace eng
