/*
 * Steps the shown language through a fixed list, wrapping at its end; Flip leaves the label alone,
 * which is rewritten through TextsChanged.
 */
#include "game/screens/LanguageSwitch.h"

#include <string>

#include "engine/app/App.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/core/Object.h"

namespace game {

void LanguageSwitch::Setup() {
    label_ = object().FindBelow<eng::Text>(true);
    object().Get<eng::Button>()->onClick.AddHandler([self = eng::Ref<LanguageSwitch>(this)] {
        if (self) self->Flip();
    });
    ShowState();
}

void LanguageSwitch::Flip() {
    const std::string& now = eng::TextCatalogue::Language();
    size_t at = 0;
    while (at < kLanguages.size() && now != kLanguages[at]) at++;
    // From "zh" at 0 this picks 1, "en"; from "en", 2 % 2 picks "zh"; an unlisted language ends at
    // 2, and 3 % 2 picks "en".
    eng::App::Current().ShowLanguage(kLanguages[(at + 1) % kLanguages.size()], true);
}

void LanguageSwitch::ShowState() {
    if (label_) label_->text = eng::TextCatalogue::Say("switch.language");
}

}  // namespace game
