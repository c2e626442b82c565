#include "game/props/Props.h"

#include "engine/assets/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/screens/GameOver.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace game {

using eng::Button;
using eng::Image;
using eng::Object;

namespace {
constexpr int kKnife = 4;
constexpr int kLastProp = 5;
}  // namespace

void Props::Start() {
    m_IMG = object().GetChild(0)->Get<Image>();
    currentIndex = 0;
    propsCount = Global::propsCount;
    // What the player owns when the table opens is on disk, whatever happens next.
    Global::SaveProps();
    ChangePros();
    bossManager = GM::Instance->otherManager->FindOrThrow("BossManager").Get<BossManager>();

    Object& bar = *object().Parent();
    bar.FindOrThrow("Left").Get<Button>()->onClick.AddListener([this] {
        if (bossManager->isEnterBoss) return;
        if (currentIndex > 0) {
            currentIndex -= 1;
            ChangePros();
        }
    });
    bar.FindOrThrow("Right").Get<Button>()->onClick.AddListener([this] {
        if (bossManager->isEnterBoss) return;
        if (currentIndex != kLastProp) {
            currentIndex += 1;
            ChangePros();
        }
    });
}

// The prop button has no click listener: a press on it uses the prop at once.
void Props::Update() {
    if (eng::Input::PressedThisFrame() && EventSystemCurrentObj() == "Button_Props") UseProp();
}

void Props::BoosKnife() {
    currentIndex = kKnife;
    const std::vector<std::string>& boss_Sprites = bossManager->boss_Sprites;
    object().Get<Image>()->sprite = boss_Sprites[4];
    m_IMG->sprite = (*propsCount)[kKnife] != 0 ? boss_Sprites[1] : boss_Sprites[0];
}

void Props::UpdateProps() {
    Global::propsCount = propsCount;
    Global::SaveProps();
}

void Props::UseProp() {
    if ((*propsCount)[size_t(currentIndex)] == 0) return;
    switch (currentIndex) {
        case 0: Scissors(); break;
        case 1: Flashlight(); break;
        case 2: Radio(); break;
        case 3: Candy(); break;
        case 4: Knife(); break;
        case 5: f5(); break;
        default: break;
    }
    ChangePros();
}

void Props::ChangePros() {
    const size_t i = size_t(currentIndex);
    m_IMG->sprite = (*propsCount)[i] != 0 ? sprites_exit[i] : sprites_null[i];
}

std::string Props::EventSystemCurrentObj() const {
    Object* selected = eng::EventSystem::Selected();
    return selected ? selected->name : std::string();
}

void Props::Scissors() {
    // RemoveBag restores full opacity even when there is no bag to cut.
    if (GM::Instance->foodManager->RemoveBag(GM::Instance->foods_IMG)) (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Flashlight() {
    Object* darkness = mask->GetChild(0);
    if (!darkness->IsActiveInTree()) return;
    darkness->SetActive(false);
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Radio() {
    FoodManager& foodManager = *GM::Instance->foodManager;
    if (!foodManager.isFuzzySound) return;
    foodManager.isFuzzySound = false;
    StartSequence(GM::Instance->dialogManager->SetEatText());
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Candy() {
    DialogManager& dm = *GM::Instance->dialogManager;
    if (dm.ZeroAnger() || dm.tAnim->isAnimPlay() || dm.isEnterAngerMax) return;
    StartSequence(dm.SetCandyText());
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Knife() {
    GM& gm = *GM::Instance;
    if (gm.bossManager->isEnterBoss) {
        bossManager->ReduceBlood(0.3f);
    } else {
        if (gm.dialogManager->isEnterAngerMax || gm.dialogManager->tAnim->isAnimPlay()) return;
        mask->GetChild(0)->SetActive(false);
        StartSequence(gm.gameOver->InitEnd2());
    }
    (*propsCount)[size_t(currentIndex)] -= 1;
}

// The card has no effect in play, but it always acts, so one is spent.
void Props::f5() {
    eng::Log::Write("卡片使用");
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Register(eng::Fields<Props>& f) {
    f.Add("sprites_null", &Props::sprites_null)
        .Add("sprites_exit", &Props::sprites_exit)
        .Add("currentIndex", &Props::currentIndex)
        .Add("mask", &Props::mask);
}

}  // namespace game
