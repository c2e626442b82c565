/*
 * Declares the component that shows the tomato's moods. The three public strings for the body and
 * eyes are registered as fields, while the object references and saved sprites are filled in by
 * Setup and mean nothing before it.
 */
#pragma once
#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// The tomato's faces: one of five face images at a time, the eyes, the
// body's anger-max and boss looks, and the child animations.
class TomatoAnim : public eng::Component {
public:
    std::string angerBg;
    std::string nofood_expression;
    std::string def_eye;
    eng::Ref<eng::Image> Eye_Img;
    // The same five objects as the Image_ fields from Image_Eat to Image_Say, gathered so that
    // CloseOther can hide them in one loop.
    std::array<eng::Ref<eng::Object>, 5> noEye_Child_Trans;
    eng::Ref<eng::Object> Image_Eat;
    eng::Ref<eng::Object> Image_Smile;
    eng::Ref<eng::Object> Image_Sad;
    eng::Ref<eng::Object> Image_NoFood;
    eng::Ref<eng::Object> Image_Say;
    eng::Ref<eng::Object> Image_Dao;
    // Dao puts this picture back each time it shows Image_Dao.
    std::string def_daoSprite;
    eng::Ref<eng::Object> tongue_Trans;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Object> angerEat;
    eng::Ref<eng::Object> angerSay;
    std::string angeat_def;

    void Setup() override;

    void CloseOther();
    void Eat();
    void Smile();
    void Sad();
    void Say();
    void NoFood();
    void NoFoodEye(bool isNoFoodEye);
    void Dao();
    void DaoSay();
    void DaoDie();
    void TongueSay();
    void TongueDef();
    void TongueDao();
    void AngerSay();
    void AngerSayFalse();
    void AngerEat();
    void AngerDef();
    // True whenever the smile is not visible.
    bool isAnimPlay() const;

    static void Register(eng::Fields<TomatoAnim>& f);

private:
    eng::Image& Body() const;
};

}  // namespace game
