/*
 * Flips the stored tips between none and all, and labels the switch from those same settings, so a
 * redraw must follow the write.
 */
#include "game/screens/TipsSwitch.h"

#include "engine/assets/TextCatalogue.h"

#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/TipSettings.h"

namespace game {

void TipsSwitch::Setup() {
    label_ = object().FindBelow<eng::Text>(true);
    object().Get<eng::Button>()->onClick.AddHandler([self = eng::Ref<TipsSwitch>(this)] {
        if (self) self->Flip();
    });
    ShowState();
}

bool TipsSwitch::On() const { return TipSettings::AnyDue(eng::App::Current().Settings()); }

void TipsSwitch::Flip() {
    eng::KeyValueStore& settings = eng::App::Current().Settings();
    // One tip left already counts as on: with 16 stored, a click writes 0 and the next writes 31,
    // not the earlier 16.
    if (On()) settings.SetInt(TipSettings::kKey, 0);
    else TipSettings::ShowAgain(settings);
    ShowState();
}

void TipsSwitch::ShowState() {
    if (label_) label_->text = eng::TextCatalogue::Say(On() ? "switch.tips_on" : "switch.tips_off");
}

}  // namespace game
