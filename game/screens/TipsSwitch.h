#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The start screen's 玩法: a click turns the first game's tips on for the
// next game (every one of them again) or off; its label shows which. Kept
// in the player's settings (game/state/TipSettings.h), which no ending wipes.
class TipsSwitch : public eng::Component {
public:
    void Setup() override;
    void TextsChanged() override { ShowState(); }
    void Flip();
    bool On() const;

    static void Register(eng::Fields<TipsSwitch>&) {}

private:
    void ShowState();
    eng::Ref<eng::Text> label_;
};

}  // namespace game
