#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// A switch on the start screen for the sound effects (or, with `music`, the
// music): a click flips it, its label shows the state; the state is kept in
// the player's settings, apart from the game's progress.
class SoundSwitch : public eng::Component {
public:
    bool music = false;

    void Setup() override;
    void TextsChanged() override { ShowState(); }
    void Flip();
    bool On() const;

    static void Register(eng::Fields<SoundSwitch>& f);

private:
    void ShowState();
    eng::Ref<eng::Text> label_;
};

}  // namespace game
