#include "game/anger/BossManager.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/Random.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/screens/GameOver.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace game {

void BossManager::Awake() {
    black_Img = &panel_Boss->FindOrThrow("Image_Black");
    red_Img = &panel_Boss->FindOrThrow("Image_Red");
    green_Img = &panel_Boss->FindOrThrow("Image_Green");
    boss_BloodValue = 1;
    anger = 0;
}

void BossManager::BlackShow(bool black) { black_Img->SetActive(black); }

void BossManager::RedShow(bool red) { red_Img->SetActive(red); }

void BossManager::GreenShow(bool green) { green_Img->SetActive(green); }

void BossManager::ChangeUI() {
    bg_IMG->sprite = boss_Sprites[3];
    table->sprite = boss_Sprites[5];
    GM::Instance->dj->object().SetActive(false);
}

void BossManager::ChangeUI2() { bg_IMG->color = {0.3f, 0.3f, 0.3f, 1}; }

void BossManager::EntarRamdonFood() {
    GM& gm = *GM::Instance;
    gm.foodManager->RandomCalculate(gm.foods_IMG, gm.food_sprites);
    StartSequence(ShowAddFoodAndRandomFood3());
}

eng::Sequence BossManager::ShowAddFoodAndRandomFood3() {
    const int k = eng::Random::Range(0, 3);
    GM::Instance->foods_IMG[size_t(k)]->sprite = boss_Sprites[2];
    co_await eng::Wait(1.0f);
    GM::Instance->ShowAllFood();
}

void BossManager::AngerAdd() {
    anger += 1;
    if (anger >= 10) StartSequence(GM::Instance->gameOver->InitEnd3());
}

void BossManager::AngerClear() { anger = 0; }

void BossManager::ReduceBlood(float value) {
    if (value < 0) {
        GreenShow(false);
        GreenShow(true);
    } else {
        RedShow(false);
        RedShow(true);
    }
    if (value == 0.3f) GM::Instance->dialogManager->tAnim->TongueDao();
    boss_BloodValue = std::min(boss_BloodValue - value, 1.0f);
    if (boss_BloodValue <= 0) boss_BloodValue = 0;
}

void BossManager::Register(eng::Fields<BossManager>& f) {
    f.Add("panel_Boss", &BossManager::panel_Boss)
        .Add("isEnterBoss", &BossManager::isEnterBoss)
        .Add("boss_Sprites", &BossManager::boss_Sprites)
        .Add("bg_IMG", &BossManager::bg_IMG)
        .Add("table", &BossManager::table)
        .Add("boss_BloodValue", &BossManager::boss_BloodValue)
        .Add("anger", &BossManager::anger);
}

}  // namespace game
