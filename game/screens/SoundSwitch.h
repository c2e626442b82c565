#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// A switch for the sound effects (or, with `music`, the music): a click
// flips it, its label shows the state; the state is kept in the player's
// settings, apart from the game's progress. With `opens` (the path of a
// SoundPanel) a click opens that panel instead, and the label shows the
// state again when it closes: the start screen's switches.
class SoundSwitch : public eng::Component {
public:
    bool music = false;
    std::string opens;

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
