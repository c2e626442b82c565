#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

// A switch on the start screen beside the sound switches: a click moves the
// tomato's typing to the next speed (normal, fast, instant), its label shows
// the speed; kept in the player's settings, apart from the game's progress.
class TextSpeedSwitch : public eng::Component {
public:
    void Setup() override;
    void TextsChanged() override { ShowState(); }
    void Cycle();

private:
    void ShowState();
    eng::Ref<eng::Text> label_;
};

}  // namespace game
