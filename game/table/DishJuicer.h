#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The juicer on the table: takes up to two foods and combines them into a
// new, held food when a picture exists for the pair.
class DishJuicer : public eng::Component {
public:
    int enterCount = 0;
    std::vector<std::string> combine_sprites;
    std::vector<std::string> combine_Food_Sprite_Num;
    eng::Template comfineFood_GO;
    std::vector<std::string> childSprites;

    void Start() override;

    void PutIntoFood();
    void CombineFood();
    void ResetEnterCount();
    void SetFalseOpen();

    static void Register(eng::Fields<DishJuicer>& f);

private:
    bool JudgeFoodNull() const;
    void NoFoodEat();
    // The foods now in the juicer, drawn in its glass ("Juicer/Inside1", "Inside2").
    void ShowInside();
    eng::Sequence CreateCombineFood(int comIndex);
    eng::Sequence FalseComFood();

    std::array<std::string, 2> food_Names;
    std::array<std::string, 2> combineNames;
    eng::Ref<eng::Button> combine_Button;
    eng::Ref<eng::Animator> childAnim;
    eng::Ref<eng::Image> count;
    bool isCom = false;
};

}  // namespace game
