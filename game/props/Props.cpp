/*
 * Runs a bar of six props over a count array shared with the global player state. Start binds the
 * buttons and the array, Update turns a press on this object into UseProp and refreshes the count
 * and arrows, and UseProp sends the selected index to one prop's method. Each such method lowers
 * the count itself only once it has acted, and UseProp reads that change to tell success from
 * refusal.
 */
#include "game/props/Props.h"

#include "engine/anim/Jolt.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/ui/PointerRouter.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"
#include "game/table/GameOver.h"

namespace game {

using eng::Button;
using eng::Image;
using eng::Object;

namespace {
constexpr int kKnife = 4;
// Prop indices run from 0 to this; the counts and both sprite lists need an entry for each.
constexpr int kLastProp = 5;
}  // namespace

void Props::Start() {
    m_IMG = object().GetChild(0)->Get<Image>();
    // The bar opens on the first prop, whatever index the authored field held.
    currentIndex = 0;
    propsCount = Global::propsCount;
    // What the player owns when the table opens is on disk, whatever happens next.
    Global::SaveProps();
    // Needs m_IMG, the index and the counts set above.
    ChangePros();
    bossManager = GM::Instance->otherManager->FindOrThrow("BossManager").Get<BossManager>();

    Object& bar = *object().Parent();
    count_ = object().FindOrThrow("Count").FindBelow<eng::Text>(true);
    left_ = bar.FindOrThrow("Left").Get<Button>();
    right_ = bar.FindOrThrow("Right").Get<Button>();
    bar.FindOrThrow("Left").Get<Button>()->onClick.AddHandler([this] {
        if (bossManager->isEnterBoss) return;
        // Scrolling stops at the ends and does not wrap.
        if (currentIndex > 0) {
            currentIndex -= 1;
            ChangePros();
        }
    });
    bar.FindOrThrow("Right").Get<Button>()->onClick.AddHandler([this] {
        if (bossManager->isEnterBoss) return;
        if (currentIndex != kLastProp) {
            currentIndex += 1;
            ChangePros();
        }
    });
}

// The prop button has no click handler: a press on it uses the prop at once.
void Props::Update() {
    if (eng::Input::PressedThisFrame() && eng::PointerRouter::Selected() == &object()) UseProp();
    ShowCountAndArrows();
}

void Props::ShowCountAndArrows() {
    count_->text = "x" + std::to_string((*propsCount)[size_t(currentIndex)]);
    // An arrow that cannot scroll takes no input, and so shows as disabled.
    const bool locked = bossManager->isEnterBoss;
    // Same limits as in the click handlers; both must change together if the range does.
    left_->acceptsInput = !locked && currentIndex > 0;
    right_->acceptsInput = !locked && currentIndex != kLastProp;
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
    // Kept to compare after the switch: with 2 scissors and no bag to cut the count is still 2, so
    // the button shakes; after a cut it is 1 and it does not.
    const int32_t had = (*propsCount)[size_t(currentIndex)];
    // None left, or nothing for it to do now: the button shakes its head.
    if (had == 0) {
        eng::PlayJolt(object(), eng::Jolt::Kind::Shake);
        eng::Audio::Play("refused");
        return;
    }
    switch (currentIndex) {
        case 0: Scissors(); break;
        case 1: Flashlight(); break;
        case 2: Radio(); break;
        case 3: Candy(); break;
        case 4: Knife(); break;
        case 5: f5(); break;
        default: break;
    }
    if ((*propsCount)[size_t(currentIndex)] == had) {
        eng::PlayJolt(object(), eng::Jolt::Kind::Shake);
        eng::Audio::Play("refused");
    }
    // Spending the last one swaps the icon to the empty sprite, so this runs after the count has
    // changed.
    ChangePros();
}

void Props::ChangePros() {
    const size_t i = size_t(currentIndex);
    m_IMG->sprite = (*propsCount)[i] != 0 ? sprites_exit[i] : sprites_null[i];
}

void Props::Scissors() {
    // RemoveBag restores full opacity even when there is no bag to cut.
    if (!GM::Instance->foodManager->RemoveBag(GM::Instance->foods_IMG)) return;
    eng::Audio::Play("bagcut");
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Flashlight() {
    Object* darkness = mask->GetChild(0);
    if (!darkness->IsShown()) return;
    darkness->SetShown(false);
    eng::Audio::Play("flashlight");
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Radio() {
    FoodManager& foodManager = *GM::Instance->foodManager;
    if (!foodManager.isFuzzySound) return;
    // Cleared before the text sequence starts; a press that finds it already false returns above
    // with nothing spent.
    foodManager.isFuzzySound = false;
    eng::Audio::Play("radio");
    StartSequence(GM::Instance->dialogManager->SetEatText());
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Candy() {
    DialogManager& dm = *GM::Instance->dialogManager;
    // If one of these holds, the count is left alone, so UseProp shows a refusal.
    if (dm.ZeroAnger() || dm.tAnim->isAnimPlay() || dm.isEnterAngerMax) return;
    eng::Audio::Play("candy");
    StartSequence(dm.SetCandyText());
    (*propsCount)[size_t(currentIndex)] -= 1;
}

void Props::Knife() {
    GM& gm = *GM::Instance;
    // In the boss fight each use passes a fixed 0.3 to ReduceBlood; otherwise the knife switches
    // off the same darkness object as the flashlight, with no flashlight spent, and starts the
    // InitEnd2 sequence.
    if (gm.bossManager->isEnterBoss) {
        eng::Audio::Play("knife");
        bossManager->ReduceBlood(0.3f);
    } else {
        if (gm.dialogManager->isEnterAngerMax || gm.dialogManager->tAnim->isAnimPlay()) return;
        mask->GetChild(0)->SetShown(false);
        eng::Audio::Play("knife");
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
