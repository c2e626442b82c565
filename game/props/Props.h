#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/state/Global.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

class BossManager;

// The prop bar of the play scene: one selected prop at a time, scrolled with
// "Left" and "Right", used by a tap on the prop button. A prop is spent only
// when it had an effect.
class Props : public eng::Component {
public:
    std::vector<std::string> sprites_null;
    std::vector<std::string> sprites_exit;
    eng::Ref<eng::Image> m_IMG;
    int currentIndex = 0;
    // The very array of Global::propsCount: spending here is spending there.
    PropsArray propsCount;
    eng::Ref<eng::Object> mask;
    eng::Ref<BossManager> bossManager;

    void Start() override;
    void Update() override;
    // A press on the button, and counts that other steps change.
    double UpdateDue() const override { return eng::Due::kOnInput; }

    // The boss fight begins: the bar stays on the knife, in the boss's look.
    void BoosKnife();
    // A level is passed: the player state takes this bar's counts and stores them.
    void UpdateProps();

    static void Register(eng::Fields<Props>& f);

private:
    void UseProp();
    void ChangePros();

    void Scissors();
    void Flashlight();
    void Radio();
    void Candy();
    void Knife();
    void f5();
    // What the bar shows besides the icon: the selected prop's count, and
    // arrows greyed where they cannot scroll.
    void ShowCountAndArrows();

    eng::Ref<eng::Text> count_;
    eng::Ref<eng::Button> left_;
    eng::Ref<eng::Button> right_;
};

}  // namespace game
