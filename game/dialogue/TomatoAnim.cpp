/*
 * Changes the tomato's look by showing one child picture at a time and swapping the sprites of its
 * eye and body. Setup must have found the pictures first; the face methods then call CloseOther
 * before showing their own. The dialogue scripts choose the order of faces, and the boss looks
 * take their body sprites from BossManager.
 */
#include "game/dialogue/TomatoAnim.h"

#include "engine/assets/Fields.h"
#include "game/anger/BossManager.h"
#include "game/table/GM.h"

namespace game {

using eng::Animator;
using eng::Image;
using eng::Object;

void TomatoAnim::Setup() {
    Eye_Img = object().FindOrThrow("Image_Eye").Get<Image>();
    const char* faces[5] = {"Image_Eat", "Image_Smile", "Image_Sad", "Image_NoFood", "Image_Say"};
    eng::Ref<Object>* fields[5] = {&Image_Eat, &Image_Smile, &Image_Sad, &Image_NoFood, &Image_Say};
    for (size_t i = 0; i < 5; ++i) {
        *fields[i] = &object().FindOrThrow(faces[i]);
        // The same five faces are kept as a list for CloseOther; the knife, tongue and anger
        // pictures are not in it and must be hidden separately.
        noEye_Child_Trans[i] = *fields[i];
    }
    Image_Dao = &object().FindOrThrow("Image_Dao");
    // Kept before the animator is switched on, so that Dao can put the first picture back.
    def_daoSprite = Image_Dao->Get<Image>()->sprite;
    tongue_Trans = &object().FindOrThrow("Image_Tongue");
    animator = object().Get<Animator>();
    angerEat = &object().FindOrThrow("Image_angerEat");
    angerSay = &object().FindOrThrow("Image_angerSay");
    angeat_def = angerSay->Get<Image>()->sprite;
}

void TomatoAnim::CloseOther() {
    for (auto& face : noEye_Child_Trans) face->SetShown(false);
}

void TomatoAnim::Eat() {
    CloseOther();
    Image_Eat->SetShown(true);
}

void TomatoAnim::Smile() {
    CloseOther();
    Image_Smile->SetShown(true);
}

void TomatoAnim::Sad() {
    CloseOther();
    Image_Sad->SetShown(true);
}

void TomatoAnim::Say() {
    // Undoes the eye that NoFood sets. Eat, Smile and Sad leave the eye as they find it.
    Eye_Img->sprite = def_eye;
    CloseOther();
    Image_Say->SetShown(true);
}

void TomatoAnim::NoFood() {
    Eye_Img->sprite = nofood_expression;
    CloseOther();
    Image_NoFood->SetShown(true);
}

void TomatoAnim::NoFoodEye(bool isNoFoodEye) { Eye_Img->sprite = isNoFoodEye ? nofood_expression : def_eye; }

void TomatoAnim::Dao() {
    CloseOther();
    Image_Dao->Get<Image>()->sprite = def_daoSprite;
    Image_Dao->SetShown(true);
}

void TomatoAnim::DaoSay() { Image_Dao->Get<Animator>()->SetEnabled(true); }

void TomatoAnim::DaoDie() { animator->Fire("die"); }

// Needs GM's bossManager with its sprites loaded. The eye is hidden separately because CloseOther
// does not cover it.
void TomatoAnim::TongueSay() {
    Body().sprite = GM::Instance->bossManager->boss_Sprites[6];
    CloseOther();
    Eye_Img->object().SetShown(false);
    tongue_Trans->SetShown(true);
}

// Stops the tongue's talking but leaves it visible, and sets the flag for the boss's movement on
// the tomato's own animator.
void TomatoAnim::TongueDef() {
    tongue_Trans->Get<Animator>()->SetEnabled(false);
    animator->SetFlag("bossMove", true);
}

void TomatoAnim::TongueDao() { Body().sprite = GM::Instance->bossManager->boss_Sprites[7]; }

void TomatoAnim::AngerSay() {
    Body().sprite = angerBg;
    CloseOther();
    Eye_Img->object().SetShown(false);
    angerSay->SetShown(true);
    angerSay->Get<Animator>()->SetEnabled(true);
}

void TomatoAnim::AngerSayFalse() { angerSay->SetShown(false); }

void TomatoAnim::AngerEat() {
    CloseOther();
    Eye_Img->object().SetShown(false);
    angerEat->SetShown(true);
    angerEat->Get<Animator>()->SetEnabled(true);
}

void TomatoAnim::AngerDef() {
    angerEat->SetShown(true);
    // Switched off before the sprite is set, so a running clip cannot replace the still picture.
    angerEat->Get<Animator>()->SetEnabled(false);
    angerEat->Get<Image>()->sprite = angeat_def;
}

// Smile is the resting face, so whenever it is not shown the tomato counts as busy. A script that
// should end that state has to finish with Smile.
bool TomatoAnim::isAnimPlay() const { return !Image_Smile->IsShown(); }

Image& TomatoAnim::Body() const { return *object().Get<Image>(); }

// Only the three sprite names come from outside; the pictures are found by Setup.
void TomatoAnim::Register(eng::Fields<TomatoAnim>& f) {
    f.Add("angerBg", &TomatoAnim::angerBg)
        .Add("nofood_expression", &TomatoAnim::nofood_expression)
        .Add("def_eye", &TomatoAnim::def_eye);
}

}  // namespace game
