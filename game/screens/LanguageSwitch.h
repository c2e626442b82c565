#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The start screen's language button: a click shows the next language at
// once and keeps it in the player's settings (which no ending wipes); its
// label names the language shown, in that language.
class LanguageSwitch : public eng::Component {
public:
    // The languages in the order the button goes through them; each has a
    // catalogue assets/text/<name>.json (docs/CONTENT.md).
    static constexpr std::array<const char*, 2> kLanguages{"zh", "en"};

    void Setup() override;
    void TextsChanged() override { ShowState(); }
    void Flip();

    static void Register(eng::Fields<LanguageSwitch>&) {}

private:
    void ShowState();
    eng::Ref<eng::Text> label_;
};

}  // namespace game
