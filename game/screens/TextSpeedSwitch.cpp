/*
 * Moves the stored typing speed on by one step per click and shows its name on the label. The
 * component caches no speed: ShowState reads the settings again, so Cycle must save before it
 * redraws.
 */
#include "game/screens/TextSpeedSwitch.h"

#include "engine/assets/TextCatalogue.h"

#include "engine/core/Object.h"
#include "game/state/TextSpeed.h"

namespace game {

void TextSpeedSwitch::Setup() {
    label_ = object().FindBelow<eng::Text>(true);
    // The handler tests a Ref instead of using a bare this, so a click that outlives the switch
    // does nothing.
    object().Get<eng::Button>()->onClick.AddHandler([self = eng::Ref<TextSpeedSwitch>(this)] {
        if (self) self->Cycle();
    });
    ShowState();
}

void TextSpeedSwitch::Cycle() {
    KeepTextSpeed(NextTextSpeed(ReadTextSpeed()));
    ShowState();
}

void TextSpeedSwitch::ShowState() {
    // Without a text below it, the switch still cycles and saves.
    if (!label_) return;
    switch (ReadTextSpeed()) {
        case TextSpeed::Normal: label_->text = eng::TextCatalogue::Say("switch.text_normal"); break;
        case TextSpeed::Fast: label_->text = eng::TextCatalogue::Say("switch.text_fast"); break;
        case TextSpeed::Instant: label_->text = eng::TextCatalogue::Say("switch.text_instant"); break;
    }
}

}  // namespace game
