#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng {

// The text catalogues' part of the run state: the language the run shows,
// and each language's catalogue once read.
struct TextCatalogueState {
    std::string language = "zh";
    std::map<std::string, std::map<std::string, std::string>> read;
    // Keys already logged as missing, so a counter that is written every
    // frame logs its missing key once.
    std::map<std::string, bool> logged;
};

// Every text a player sees, by key, in each language: one catalogue a
// language, `<assets>/text/<language>.json`, a flat object of key to text.
// Chinese is the game's first language and the fallback: a key the current
// language lacks shows its Chinese text, and a key neither has shows the
// key itself; both write one log line.
class TextCatalogue {
public:
    static constexpr const char* kFallback = "zh";

    // The current language's text for `key`.
    static std::string Say(const std::string& key);
    // Say(key) with each "{}" in turn replaced by the next of `values`.
    static std::string Say(const std::string& key, const std::vector<std::string>& values);
    // Whether the current language, or the fallback, has `key`.
    static bool Has(const std::string& key);
    // The language this run shows ("zh", "en").
    static const std::string& Language();
    // Show `language` from now on; one without a catalogue file is refused
    // (false, and the language stays).
    static bool SetLanguage(const std::string& language);
    // The catalogue of `language` (read from the run's assets at first use);
    // a broken file is a scene error naming it, a missing one is empty.
    static const std::map<std::string, std::string>& Of(const std::string& language);
    // Read one catalogue's text; a fault is a scene error naming `file`.
    static std::map<std::string, std::string> Parse(const std::string& text, const std::string& file);
};

}  // namespace eng
