/*
 * Plays out the six endings and closes the game after each. An InitEnd method shows its own
 * lead-in, then passes its number, line and ad call to CloseGame, which fills in the end screen
 * and wipes the progress. The canvas references are fetched anew when scene 1 loads, so that must
 * have happened before an ending starts. The lines and speeches come from the dialog manager
 * through GM::Instance, which must still be alive.
 */
#include "game/table/GameOver.h"

#include "engine/assets/TextCatalogue.h"

#include <array>
#include <memory>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widgets.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/host/ADSS.h"
#include "game/state/EndingsFound.h"
#include "game/state/Global.h"
#include "game/table/GM.h"

namespace game {

using eng::App;
using eng::Object;

namespace {
// Rows stand in the order of the ending's number, ending 1 first, and EndLookOf finds them by
// position alone.
constexpr std::array<EndLook, 6> kEndLooks{{
    {"ending.1", "tomato_angry", "tomato_angry_say", "", ""},
    {"ending.2", "tomato", "tomato_knife", "", ""},
    {"ending.3", "tomato_boss", "tomato_tongue", "", ""},
    {"ending.4", "tomato_dead", "", "", ""},
    // The sleeping tomato takes the place of the scene's own, which its
    // smaller drawing would leave showing round it.
    {"ending.5", "restart_big", "", "", "Panel_GO/Tomato"},
    // The scene's empty dish, which the card would otherwise half cover; its
    // dark room stays behind the screen.
    {"ending.6", "ending_nofood_dish", "", "", "Panel_Other/Image_Ten/Dish"},
}};

// The closing steps of every ending (1 to 6): the end screen with the
// ending's title, picture and line ("新结局！" over it the first time the
// player reaches it, kept in the settings), then the player's progress wiped
// and the ending's ad requested.
void CloseGame(Object& canvas, int ending, const std::string& text, void (ADSS::*ad)()) {
    Object& end = canvas.FindOrThrow("Panel_End/Image_End2");
    end.FindOrThrow("Back").Get<eng::Button>()->onClick.AddHandler([] { eng::Scenes::LoadScene(0); });
    end.FindOrThrow("Text_End").Get<eng::Text>()->text = text;
    const EndLook& look = EndLookOf(ending);
    end.FindOrThrow("Title").Get<eng::Text>()->text = eng::TextCatalogue::Say(look.title);
    Object& picture = end.FindOrThrow("Picture");
    picture.Get<eng::Image>()->sprite = look.body;
    for (auto [layer, sprite] : {std::pair{"Face", look.face}, std::pair{"Eyes", look.eyes}}) {
        picture.FindOrThrow(layer).Get<eng::Image>()->sprite = sprite;
        // A layer without a sprite name is hidden, so ending 4 shows the body alone.
        picture.FindOrThrow(layer).SetShown(*sprite != 0);
    }
    if (*look.takenFromScene) canvas.FindOrThrow(look.takenFromScene).SetShown(false);
    // The ending is recorded through Settings(), while DeleteAll below works on Store().
    end.FindOrThrow("NewEnding").SetShown(EndingsFound::Reach(App::Current().Settings(), ending));
    end.SetShown(true);
    eng::Audio::Music("");
    eng::Audio::Play("ending" + std::to_string(ending));
    // The values in memory are reset along with the store, or a new game in the same run would
    // start with the old anger, props and level.
    Global::anger = 0;
    App::Current().Store().DeleteAll();
    // A fresh array of six zeros. Whoever still holds the old pointer keeps the old counts.
    Global::propsCount = std::make_shared<std::array<int32_t, 6>>();
    BattleLevel::currentLevel() = 0;
    (ADSS::Instance->*ad)();
}

const std::string& Line(size_t index) { return GM::Instance->dialogManager->strs[index]; }
}  // namespace

// at() throws for a number outside 1 to 6; 0 wraps round to a huge index and is caught as well.
const EndLook& EndLookOf(int ending) { return kEndLooks.at(size_t(ending - 1)); }

// The separator's length is taken in bytes: the middle dot has two in UTF-8, so " · " counts 4.
// For "A · B" it is found at 1 and the name starts at 5. A title without it comes back whole.
std::string EndingName(int ending) {
    const std::string title = eng::TextCatalogue::Say(EndLookOf(ending).title);
    const std::string::size_type dot = title.find(" · ");
    return dot == std::string::npos ? title : title.substr(dot + std::string(" · ").size());
}

void GameOver::Setup() {
    // The handler captures this, so it must be removed when the object goes; the id is kept for
    // that.
    sceneLoadedId_ = App::Current().AddSceneLoaded([this](int sceneNumber) { SceneLoaded(sceneNumber); });
}

void GameOver::OnDestroy() {
    // At shutdown the app may be gone before this object.
    if (App::HasCurrent()) App::Current().RemoveSceneLoaded(sceneLoadedId_);
}

void GameOver::SceneLoaded(int) {
    // Goes by the scene now current, not by the number passed in. Other scenes leave the
    // references as they were.
    if (eng::Scenes::SceneNumber() == 1) InitUI();
}

void GameOver::InitUI() {
    canvas = App::Current().FindByName("Canvas");
    panel_anger = &canvas->FindOrThrow("Panel_Anger");
}

eng::Sequence GameOver::InitEnd1() {
    panel_anger->FindOrThrow("Image_Ending1").SetShown(true);
    co_await eng::Wait(3.0f);
    CloseGame(*canvas, 1, Line(15), &ADSS::ShowAngerEndAD);
}

// The dishes are emptied before the speech starts. After it there is one second more, then seven
// of black, before the end screen comes up.
eng::Sequence GameOver::InitEnd2() {
    canvas->FindOrThrow("Panel_Other/Image_Red").SetShown(true);
    for (auto& dish : GM::Instance->dishs_Trans)
        for (int i = 0; i < dish->ChildCount(); ++i) dish->GetChild(i)->SetShown(false);
    co_await StartSequence(GM::Instance->dialogManager->SetDaoText());
    co_await eng::Wait(1.0f);
    canvas->FindOrThrow("Panel_Other/Image_Black").SetShown(true);
    co_await eng::Wait(7.0f);
    CloseGame(*canvas, 2, Line(16), &ADSS::ShowKnifeEndAD);
}

eng::Sequence GameOver::InitEnd3() {
    canvas->FindOrThrow("Panel_Boss/Image_AngerMax").SetShown(true);
    co_await eng::Wait(2.0f);
    CloseGame(*canvas, 3, Line(15), &ADSS::ShowBossWinEndAD);
}

// No lead-in, so this is a plain call and the end screen is up when it returns.
void GameOver::InitEnd4() { CloseGame(*canvas, 4, Line(17), &ADSS::ShowBossDieEndAD); }

eng::Sequence GameOver::InitEnd5() {
    // Waits for the speech to finish, as CloseGame hides the scene's tomato for this ending.
    co_await StartSequence(GM::Instance->dialogManager->SetZeroAngerText());
    CloseGame(*canvas, 5, Line(18), &ADSS::ShowZeroAngerEndAD);
}

eng::Sequence GameOver::InitEnd6() {
    GM::Instance->bossManager->ChangeUI();
    // The scene's dish stays through the speech as far as the end screen is concerned; CloseGame
    // takes it away afterwards.
    co_await StartSequence(GM::Instance->dialogManager->SetNoFoodTenSayText());
    CloseGame(*canvas, 6, Line(19), &ADSS::ShowNoFoodEatEndAD);
}

}  // namespace game
