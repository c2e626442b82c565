/*
 * Plays the six endings of the table scene and closes the game after each. The InitEnd methods
 * show their own pictures or dialogue, waiting where they need to, then hand a dialogue line and
 * an ad request to the shared CloseGame. The canvas and anger panel are looked up again whenever
 * scene 1 loads, so an ending may run only after that.
 */
#include "game/screens/GameOver.h"

#include <array>
#include <memory>

#include "engine/core/App.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widgets.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/host/ADSS.h"
#include "game/state/Global.h"
#include "game/table/GM.h"

namespace game {

using eng::App;
using eng::Object;

namespace {
// The closing steps of every ending: the end screen with the ending's line,
// then the player's progress wiped and the ending's ad requested.
void CloseGame(Object& canvas, const std::string& text, void (ADSS::*ad)()) {
    Object& end = canvas.FindOrThrow("Panel_End/Image_End2");
    end.FindOrThrow("Back").Get<eng::Button>()->onClick.AddListener([] { eng::Scenes::LoadScene(0); });
    end.FindOrThrow("Text_End").Get<eng::Text>()->text = text;
    end.SetActive(true);
    // These values also live in memory, so clearing the store alone would carry the old anger,
    // props and battle level into the next game; the new array starts with six zero counts.
    Global::anger = 0;
    App::Current().Store().DeleteAll();
    Global::propsCount = std::make_shared<std::array<int32_t, 6>>();
    BattleLevel::currentLevel() = 0;
    (ADSS::Instance->*ad)();
}

const std::string& Line(size_t index) { return GM::Instance->dialogManager->strs[index]; }
}  // namespace

void GameOver::Setup() {
    sceneLoadedId_ = App::Current().AddSceneLoaded([this](int buildIndex) { SceneLoaded(buildIndex); });
}

void GameOver::OnDestroy() {
    // The callback holds a bare pointer to this object, so it must be removed before the object
    // goes; with no App left there is nothing to remove it from.
    if (App::HasCurrent()) App::Current().RemoveSceneLoaded(sceneLoadedId_);
}

void GameOver::SceneLoaded(int) {
    // Loads of other scenes, such as the start screen at 0, leave the references alone.
    if (eng::Scenes::ActiveSceneIndex() == 1) InitUI();
}

void GameOver::InitUI() {
    canvas = App::Current().FindByName("Canvas");
    panel_anger = &canvas->FindOrThrow("Panel_Anger");
}

eng::Sequence GameOver::InitEnd1() {
    panel_anger->FindOrThrow("Image_Ending1").SetActive(true);
    co_await eng::Wait(3.0f);
    CloseGame(*canvas, Line(15), &ADSS::ShowAngerEndAD);
}

eng::Sequence GameOver::InitEnd2() {
    canvas->FindOrThrow("Panel_Other/Image_Red").SetActive(true);
    for (auto& dish : GM::Instance->dishs_Trans)
        for (int i = 0; i < dish->ChildCount(); ++i) dish->GetChild(i)->SetActive(false);
    // The black picture comes 1 second after this dialogue ends, and the end screen 7 seconds
    // after that.
    co_await StartSequence(GM::Instance->dialogManager->SetDaoText());
    co_await eng::Wait(1.0f);
    canvas->FindOrThrow("Panel_Other/Image_Black").SetActive(true);
    co_await eng::Wait(7.0f);
    CloseGame(*canvas, Line(16), &ADSS::ShowKnifeEndAD);
}

eng::Sequence GameOver::InitEnd3() {
    canvas->FindOrThrow("Panel_Boss/Image_AngerMax").SetActive(true);
    co_await eng::Wait(2.0f);
    CloseGame(*canvas, Line(15), &ADSS::ShowBossWinEndAD);
}

void GameOver::InitEnd4() { CloseGame(*canvas, Line(17), &ADSS::ShowBossDieEndAD); }

eng::Sequence GameOver::InitEnd5() {
    co_await StartSequence(GM::Instance->dialogManager->SetZeroAngerText());
    CloseGame(*canvas, Line(18), &ADSS::ShowZeroAngerEndAD);
}

eng::Sequence GameOver::InitEnd6() {
    GM::Instance->bossManager->ChangeUI();
    co_await StartSequence(GM::Instance->dialogManager->SetNoFoodTenSayText());
    CloseGame(*canvas, Line(19), &ADSS::ShowNoFoodEatEndAD);
}

}  // namespace game
