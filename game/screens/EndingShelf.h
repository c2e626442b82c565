#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The start screen's six endings ("Panel_Main/Endings"): slot K shows ending
// K's name and a small copy of its end screen's picture once the player has
// reached it (game/state/EndingsFound.h), a question mark before. Filled at
// set-up from the settings; it takes no pointer hits and has no per-frame step.
class EndingShelf : public eng::Component {
public:
    void Setup() override;
    // Fill every slot from the settings as they stand.
    void ShowFound();
    // The names follow the language.
    void TextsChanged() override { ShowFound(); }

    static void Register(eng::Fields<EndingShelf>&) {}
};

}  // namespace game
