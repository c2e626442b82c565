#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The boss phase after the sixth level. Authored disabled: enabling it starts
// its per-frame work.
class BossManager : public eng::Component {
public:
    eng::Ref<eng::Object> panel_Boss;
    eng::Ref<eng::Object> black_Img;
    eng::Ref<eng::Object> red_Img;
    eng::Ref<eng::Object> green_Img;
    bool isEnterBoss = false;
    std::vector<std::string> boss_Sprites;
    eng::Ref<eng::Image> bg_IMG;
    eng::Ref<eng::Image> table;
    float boss_BloodValue = 1;
    int anger = 0;

    void Awake() override;

    void BlackShow(bool black);
    void RedShow(bool red);
    void GreenShow(bool green);
    void ChangeUI();
    void ChangeUI2();
    void EntarRamdonFood();
    eng::Sequence ShowAddFoodAndRandomFood3();
    void AngerAdd();
    void AngerClear();
    void ReduceBlood(float value);

    static void Register(eng::Fields<BossManager>& f);
};

}  // namespace game
