#pragma once
#include <functional>
#include <string>

namespace eng {

class KeyValueStore;

// The window's font, once found, is remembered in the player's settings
// store (settings.txt beside the game's store, as the window's size is), so
// a start does not ask fontconfig again. A remembered file that is gone or
// no longer a font is forgotten and looked for anew.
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
    // The file is there and begins as a TrueType or OpenType font (or a collection of them) does.
    static bool LooksLikeFont(const std::string& file);
};

}  // namespace eng
