/*
 * Stages the anger-max phase. Init clears what the last deal left, switches the sound, backdrop
 * and table, waits for the speech, then starts a deal of angry foods and resets the anger. The
 * other game objects are reached through GM::Instance, which must be set before Init runs.
 */
#include "game/anger/AngerMax.h"

#include "engine/assets/Fields.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/base/SceneError.h"
#include "engine/store/KeyValueStore.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/state/Global.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"
#include "game/table/TableFx.h"

namespace game {

using eng::Image;

// Checked at setup, so a list that is too short is reported with the object's path before a deal
// draws from it.
void AngerMax::Setup() {
    if (angerSprite.size() < 3)
        throw eng::SceneError(object().Path() + ": angerSprite: needs at least 3 angry foods, found " +
                              std::to_string(angerSprite.size()));
}

eng::Sequence AngerMax::Init() {
    GM& gm = *GM::Instance;
    DialogManager& dm = *gm.dialogManager;
    // The last ordinary deal may have left bags on the foods and the table dark.
    gm.foodManager->RemoveBag(gm.foods_IMG);
    gm.foodManager->OpenLight();
    dm.ResetMoreNumText();
    gm.fx->AngerMax();
    eng::Audio::Play("angermax");
    eng::Audio::Music("music_tense");
    Panel_Anger = &dm.canvas->FindOrThrow("Panel_Anger");
    Panel_Anger->FindOrThrow("Image_Black").SetShown(true);
    Panel_Anger->FindOrThrow("Image_Red").SetShown(true);
    dm.canvas->FindOrThrow("Panel_UI/BG").Get<Image>()->sprite = bgRed;
    dm.canvas->FindOrThrow("Panel_GO/DiningTable").Get<Image>()->sprite = tableRed;
    // Both children are found by index, so their order under this object in the scene matters.
    gm.dj->object().GetChild(0)->SetShown(false);
    gm.dj->object().GetChild(1)->SetShown(false);
    co_await StartSequence(dm.SetAngeMaxText());
    // Not awaited, unlike the speech above: the anger reset and the store wipe do not wait for the
    // deal's half second.
    StartSequence(ShowAddFoodAndRandomFood2());
    Global::anger = 0;
    eng::App::Current().Store().DeleteAll();
}

// Three different angry foods, dealt as an ordinary deal deals its foods.
void AngerMax::RandomFood2() { GM::Instance->foodManager->RandomCalculate(GM::Instance->foods_IMG, angerSprite); }

// The foods are chosen first and shown half a second later.
eng::Sequence AngerMax::ShowAddFoodAndRandomFood2() {
    RandomFood2();
    co_await eng::Wait(0.5f);
    GM::Instance->ShowAllFood();
    GM::Instance->dialogManager->tAnim->AngerDef();
}

void AngerMax::Register(eng::Fields<AngerMax>& f) {
    f.Add("angerSprite", &AngerMax::angerSprite)
        .Add("Panel_Anger", &AngerMax::Panel_Anger)
        .Add("tableRed", &AngerMax::tableRed)
        .Add("bgRed", &AngerMax::bgRed);
}

}  // namespace game
