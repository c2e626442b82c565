#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/base/RunPart.h"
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

class DialogManager;
class DishJuicer;
class AngerMax;
class FoodManager;
class GameOver;
class BossManager;
class TableTips;
class TableFx;

// The tomato's own object carries this marker; it has no behaviour.
class Tomato : public eng::Component {};

class GM;

// GM's statics as a fresh launch has them: a part of the run state.
struct GMStatics {
    GM* Instance = nullptr;
};

// The dining table of the play scene: wires the dishes and the managers,
// moves the held food to the pointer, dispatches presses and runs the eating.
class GM : public eng::Component {
public:
    std::array<eng::Ref<eng::Object>, 3> dishs_Trans;
    eng::Template food;
    std::array<eng::Ref<eng::Object>, 3> foods_Trans;
    std::array<eng::Ref<eng::Image>, 3> foods_IMG;
    std::vector<std::string> food_sprites;
    static inline eng::RunField<GMStatics, GM*, &GMStatics::Instance> Instance;
    eng::Ref<eng::Object> top_Trans;
    eng::Ref<eng::Object> food_preParent;
    eng::Ref<eng::Object> current_food;
    eng::Vec2 current_food_Pos;
    eng::Ref<eng::Image> current_food_IMG;
    std::string eatFoodName;
    eng::Ref<DialogManager> dialogManager;
    bool isCanDrag = false;
    eng::Ref<DishJuicer> dj;
    eng::Ref<eng::Object> otherManager;
    eng::Ref<AngerMax> angerMax;
    eng::Ref<FoodManager> foodManager;
    eng::Ref<GameOver> gameOver;
    eng::Ref<BossManager> bossManager;
    // The first game's tips, when the scene has them.
    eng::Ref<TableTips> tips;
    // The table's effects: what a food, a refusal, earned.
    eng::Ref<TableFx> fx;

    void Start() override;
    void Update() override;
    // The held food follows the pointer and a press lets it go: input only.
    double UpdateDue() const override { return eng::Due::kOnInput; }
    void OnDestroy() override;

    void Reset_CurrentFoodPos();
    void NewSet_CurrentFood(eng::Object* curFood, eng::Object* preParent);
    void HideAllFood();
    void ShowAllFood();
    void ShowAllFoodAndRandomFood();

    // A food is held: the last picked-up food's widget is live and takes no hits.
    bool IsHolding() const;
    // The tomato is eating (TomatoEat runs): nothing may be handed out meanwhile.
    bool IsEating() const { return isEating_; }

    static void Register(eng::Fields<GM>& f);

private:
    static constexpr float kLift = 1.15f;
    void ShowTarget(eng::Vec2 pointer);
    eng::Ref<eng::Object> target_;

    void InitUI();
    void JuicerEnter();
    eng::Sequence TomatoEat();

    bool isEating_ = false;
};

}  // namespace game
