#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class KeyValueStore;

// The window's font, once found, is remembered in the player's settings
// store (settings.txt beside the game's store, as the window's size is), so
// a start does not ask fontconfig again. A remembered file that is gone or
// no longer a font is forgotten, with a log line, and looked for anew.
struct FontSettings {
    static constexpr const char* kFontKey = "font";

    // The font file to use when the player named none: the remembered one if
    // `usable` still says so, else what `find` finds (it throws when it finds
    // none), which is then remembered. `settings` may be null (scripted runs
    // remember nothing); `fromMemory`, when given, says which it was.
    static std::string Choose(KeyValueStore* settings, const std::function<std::string()>& find,
                              const std::function<bool(const std::string&)>& usable, bool* fromMemory = nullptr);
    // Remember no font (the remembered one turned out unusable).
    static void Forget(KeyValueStore& settings);
    // A font file past this is not one we would draw with.
    static constexpr uint64_t kMaxFontBytes = 512ull << 20;
    // Why `file` cannot be the window's font ("" when it can): missing, not a
    // regular file (a FIFO is refused without waiting for a writer), larger
    // than kMaxFontBytes, or not beginning as a TrueType or OpenType font (or
    // a collection of them) does.
    static std::string WhyNotFont(const std::string& file);
    // WhyNotFont has nothing against `file`.
    static bool LooksLikeFont(const std::string& file) { return WhyNotFont(file).empty(); }
};

}  // namespace eng
