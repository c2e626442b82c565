#include "game/screens/TextSpeedSwitch.h"

#include "engine/core/Object.h"
#include "game/state/TextSpeed.h"

namespace game {

void TextSpeedSwitch::Setup() {
    label_ = object().FindBelow<eng::Text>(true);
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
    if (!label_) return;
    switch (ReadTextSpeed()) {
        case TextSpeed::Normal: label_->text = "文字:正常"; break;
        case TextSpeed::Fast: label_->text = "文字:快"; break;
        case TextSpeed::Instant: label_->text = "文字:立即"; break;
    }
}

}  // namespace game
