#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

class Props;

// The boss fight after the sixth level: blood, anger and its timer, the boss
// deals with one poison, and the white fade into the boss's death. Authored
// disabled: enabling it starts the anger timer.
class BossManager : public eng::Component {
public:
    eng::Ref<eng::Object> panel_Boss;
    eng::Ref<eng::Object> black_Img;
    eng::Ref<eng::Object> red_Img;
    eng::Ref<eng::Object> green_Img;
    bool isEnterBoss = false;
    std::vector<std::string> boss_Sprites;
    eng::Ref<Props> props;
    // The bar's frame and the bar; our rects are the widgets' size and position.
    eng::Ref<eng::Object> bloodBG;
    eng::Ref<eng::Object> blood;
    float boss_BloodValue = 1;
    eng::Vec2 def_WH;
    int anger = 0;
    float cur_time = 0;
    eng::Ref<eng::Text> anger_Text;
    eng::Ref<eng::Image> bg_IMG;
    eng::Ref<eng::Object> angerTextPar;
    eng::Ref<eng::Image> table;
    eng::Ref<eng::Image> white;
    bool isWhiteFull = false;
    bool isEnterWhite = false;
    float a = 0;
    // Ending 3 has begun: the anger timer starts nothing more.
    bool isEnd3Started = false;

    void Setup() override;
    void OnActivated() override;
    void Update() override;
    // The anger timer's next tick; every frame while the white fades in on real time.
    double UpdateDue() const override;

    void BlackShow(bool black);
    void RedShow(bool red);
    void GreenShow(bool green);
    void ChangeUI();
    void ChangeUI2();
    void UpdateBlood();
    void AngerAdd();
    void AngerClear();
    void EntarRamdonFood();
    eng::Sequence ShowAddFoodAndRandomFood3();
    void ReduceBlood(float value);

    static void Register(eng::Fields<BossManager>& f);

private:
    void UpdateAnger();
    eng::Sequence DieSet();

    // Where the bar's centre sits when full: it drains towards its left end.
    eng::Vec2 fullBarPos_;
    // "Image_Banner": what to do in the fight, shown as it begins.
    eng::Ref<eng::Object> banner_;
};

}  // namespace game
