/*
 * Runs the boss fight as a race between the boss's blood, which ReduceBlood lowers, and an anger
 * count that Update raises every three seconds. Setup leaves the component disabled; DialogManager
 * calls ChangeUI before the boss's speech, then ChangeUI2, enables the component and calls
 * EntarRamdonFood for the first deal. Ten anger steps start ending 3, while empty blood sets
 * isEnterWhite, which stops the anger steps and lets Update fade the screen to white. When the
 * white is full, DieSet plays the death and calls ending 4.
 */
#include "game/anger/BossManager.h"

#include "engine/assets/TextCatalogue.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Fields.h"
#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/SceneError.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/props/Props.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"
#include "game/table/GameOver.h"
#include "game/table/TableFx.h"

namespace game {

using eng::Image;
using eng::Clock;

void BossManager::Setup() {
    if (boss_Sprites.size() != 9)
        throw eng::SceneError(object().Path() + ": boss_Sprites: needs the 9 boss pictures, found " +
                              std::to_string(boss_Sprites.size()));
    // The panel is searched by child name and a missing child throws, so a renamed picture fails
    // here and not in mid-fight.
    black_Img = &panel_Boss->FindOrThrow("Image_Black");
    red_Img = &panel_Boss->FindOrThrow("Image_Red");
    green_Img = &panel_Boss->FindOrThrow("Image_Green");
    boss_BloodValue = 1;
    bloodBG = &panel_Boss->FindOrThrow("Image_Blood");
    blood = bloodBG->GetChild(0);
    // Full size and position are read before UpdateBlood first changes them; every later width is
    // worked out from these two, so rounding never builds up.
    def_WH = blood->rect.size;
    fullBarPos_ = blood->rect.pos;
    anger = 0;
    angerTextPar = &panel_Boss->FindOrThrow("Image_Anger");
    anger_Text = angerTextPar->FindBelow<eng::Text>(true);
    anger_Text->text = eng::TextCatalogue::Say("counter.anger", {"0"});
    white = panel_Boss->FindOrThrow("Image_Ending4").Get<Image>();
    banner_ = &panel_Boss->FindOrThrow("Image_Banner");
    // OnActivated must not run before the boss has finished speaking, or the anger timer would
    // already count during the speech.
    SetEnabled(false);
}

void BossManager::OnActivated() { cur_time = Clock::time + 3.0f; }

// Tells the engine when Update is next needed: every frame during the fade, otherwise at the next
// anger tick. A new per-frame effect in Update needs its own case here.
double BossManager::UpdateDue() const {
    if (isEnterWhite && !isWhiteFull) return eng::Due::kNextFrame;
    // The timer ticks on the first frame past cur_time.
    return double(cur_time);
}

void BossManager::Update() {
    if (cur_time < Clock::time) {
        // Counted from now and not from the missed tick, so a long frame gives one anger step,
        // never several in a row.
        cur_time = Clock::time + 3.0f;
        // Once the boss has won or its blood is gone, its anger decides nothing more.
        if (!isEnd3Started && !isEnterWhite) AngerAdd();
    }
    if (isEnterWhite && !isWhiteFull) {
        // The death plays on no leftover light: a flash frozen by the stopped
        // clock would otherwise tint it.
        RedShow(false);
        GreenShow(false);
        // The white is still hidden only on the first frame of the fade, which makes the sound
        // play once.
        if (!white->object().IsShownItself()) eng::Audio::Play("whitefade");
        white->object().SetShown(true);
        if (Clock::scale != 0) Clock::scale = 0;
        // Real time is used because the game clock is stopped two lines of work earlier; at 0.2
        // per second the fade takes five seconds. The clamp lands on exactly 1.0, which the
        // equality test below relies on.
        a = std::min(a + 0.2f * Clock::realDelta, 1.0f);
        white->color = {1, 1, 1, a};
        if (a == 1.0f) {
            Clock::scale = 1;
            // Set before DieSet starts, so this block cannot run again and start a second death.
            isWhiteFull = true;
            StartSequence(DieSet());
        }
    }
}

void BossManager::BlackShow(bool black) { black_Img->SetShown(black); }

void BossManager::RedShow(bool red) { red_Img->SetShown(red); }

void BossManager::GreenShow(bool green) { green_Img->SetShown(green); }

void BossManager::ChangeUI() {
    bg_IMG->sprite = boss_Sprites[3];
    table->sprite = boss_Sprites[5];
    GM::Instance->dj->object().SetShown(false);
}

void BossManager::ChangeUI2() {
    props->BoosKnife();
    bg_IMG->color = {0.3f, 0.3f, 0.3f, 1};
    bloodBG->SetShown(true);
    angerTextPar->SetShown(true);
    // The fight's rules, shown over the table for a moment; the banner's clip
    // fades it and switches it off.
    banner_->SetShown(true);
}

// Shrinks the bar and moves its centre left by half the lost width, which keeps the left end in
// place. With a full width of 200 and blood at 0.7, the bar is 140 wide and its centre moves 30 to
// the left.
void BossManager::UpdateBlood() {
    if (boss_BloodValue < 0) boss_BloodValue = 0;
    blood->rect.size = {boss_BloodValue * def_WH.x, def_WH.y};
    blood->rect.pos = {fullBarPos_.x - (def_WH.x - blood->rect.size.x) / 2, fullBarPos_.y};
}

void BossManager::AngerAdd() {
    anger += 1;
    if (anger < 10) {
        UpdateAnger();
    } else {
        // Set before the ending starts, so Update adds no further step. The counter's text is not
        // rewritten on the tenth step and stays at 9.
        isEnd3Started = true;
        StartSequence(GM::Instance->gameOver->InitEnd3());
    }
}

// Resets the count only; cur_time is untouched, so the next step comes when it was already due.
void BossManager::AngerClear() {
    anger = 0;
    UpdateAnger();
}

void BossManager::EntarRamdonFood() {
    GM& gm = *GM::Instance;
    // The last ordinary deal may have left bags on the foods and the table dark.
    gm.foodManager->RemoveBag(gm.foods_IMG);
    gm.foodManager->OpenLight();
    gm.foodManager->RandomCalculate(gm.foods_IMG, gm.food_sprites);
    StartSequence(ShowAddFoodAndRandomFood3());
}

eng::Sequence BossManager::ShowAddFoodAndRandomFood3() {
    const int k = eng::Random::Range(0, 3);
    // One of the dealt foods has its picture replaced by the boss's own, and the foods are
    // revealed a second later.
    GM::Instance->foods_IMG[size_t(k)]->sprite = boss_Sprites[2];
    co_await eng::Wait(1.0f);
    GM::Instance->ShowAllFood();
}

// Takes a share of the full bar: a positive value hurts the boss and a negative one heals it.
// Three hits of 0.3 leave about 0.1 and a fourth empties the bar; healing by 0.3 from 0.9 stops at
// 1.
void BossManager::ReduceBlood(float value) {
    if (value < 0) {
        // Hidden and shown again, so that a flash still on screen from the last change passes
        // through its off state; the red one below does the same.
        GreenShow(false);
        GreenShow(true);
        GM::Instance->fx->BossHeal();
    } else {
        RedShow(false);
        RedShow(true);
        GM::Instance->fx->BossHit(value);
    }
    // An exact float comparison: it matches a caller that passes the literal 0.3f, while a
    // computed value near it may not match.
    if (value == 0.3f) GM::Instance->dialogManager->tAnim->TongueDao();
    boss_BloodValue = std::min(boss_BloodValue - value, 1.0f);
    if (boss_BloodValue <= 0) {
        boss_BloodValue = 0;
        // Only raises the flag; the fade itself begins in the next Update. Nothing in this class
        // lowers it, so healing afterwards does not call off the death.
        isEnterWhite = true;
    }
    UpdateBlood();
}

void BossManager::UpdateAnger() { anger_Text->text = eng::TextCatalogue::Say("counter.anger", {std::to_string(anger)}); }

eng::Sequence BossManager::DieSet() {
    white->object().Get<eng::Animator>()->SetEnabled(true);
    BlackShow(true);
    // The fight is over: its bar, meter and rules banner leave the dying
    // tomato alone (a quick kill comes before the banner has faded).
    bloodBG->SetShown(false);
    angerTextPar->SetShown(false);
    banner_->SetShown(false);
    eng::Object& tomato = panel_Boss->FindOrThrow("Image_Tomato");
    tomato.SetShown(true);
    co_await eng::Wait(2.0f);
    // The tomato's picture changes two seconds in, and ending 4 follows three seconds after that.
    tomato.Get<Image>()->sprite = boss_Sprites[8];
    co_await eng::Wait(3.0f);
    GM::Instance->gameOver->InitEnd4();
}

// fullBarPos_ and banner_ are not listed, as Setup fills them from the panel. Setup also
// overwrites several listed fields, among them boss_BloodValue, def_WH and anger.
void BossManager::Register(eng::Fields<BossManager>& f) {
    f.Add("panel_Boss", &BossManager::panel_Boss)
        .Add("black_Img", &BossManager::black_Img)
        .Add("red_Img", &BossManager::red_Img)
        .Add("green_Img", &BossManager::green_Img)
        .Add("isEnterBoss", &BossManager::isEnterBoss)
        .Add("boss_Sprites", &BossManager::boss_Sprites)
        .Add("props", &BossManager::props)
        .Add("bloodBG", &BossManager::bloodBG)
        .Add("blood", &BossManager::blood)
        .Add("boss_BloodValue", &BossManager::boss_BloodValue)
        .Add("def_WH", &BossManager::def_WH)
        .Add("anger", &BossManager::anger)
        .Add("cur_time", &BossManager::cur_time)
        .Add("anger_Text", &BossManager::anger_Text)
        .Add("bg_IMG", &BossManager::bg_IMG)
        .Add("angerTextPar", &BossManager::angerTextPar)
        .Add("table", &BossManager::table)
        .Add("white", &BossManager::white)
        .Add("isWhiteFull", &BossManager::isWhiteFull)
        .Add("isEnterWhite", &BossManager::isEnterWhite)
        .Add("a", &BossManager::a)
        .Add("isEnd3Started", &BossManager::isEnd3Started);
}

}  // namespace game
