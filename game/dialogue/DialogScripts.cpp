// The tomato's scripted reactions: faces, typed lines, then the next step of the game.
#include "engine/audio/Audio.h"

#include "engine/assets/TextCatalogue.h"
#include "engine/core/Object.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/LevelPassed.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/host/ADSS.h"
#include "game/state/Global.h"
#include "game/state/TxtReader.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"
#include "game/table/GameOver.h"
#include "game/table/TableTips.h"

namespace game {

namespace {
// The boss level's greeting, when the scene carries one after the ending texts.
constexpr size_t kBossGreeting = 20;
}  // namespace

eng::Sequence DialogManager::SetWelcomeText(int level) {
    // Must precede any face or line, since it finds tAnim and dialog_Text for the level.
    TextInit(level);
    tAnim->Say();
    co_await StartSequence(TextDeal(strs[11], 0.2f, 0.1f, 0.0f, true));
    GM::Instance->ShowAllFoodAndRandomFood();
}

eng::Sequence DialogManager::SetComeBackText(int level) {
    TextInit(level);
    tAnim->Say();
    // The special greeting needs at least 21 entries in strs; a scene with fewer falls back to the
    // usual line.
    const std::string& line = level == 6 && strs.size() > kBossGreeting ? strs[kBossGreeting] : strs[3];
    co_await StartSequence(TextDeal(line, 0.2f, 0.1f, 0.0f, true));
    GM::Instance->ShowAllFoodAndRandomFood();
}

// Speaks the request for the current food. When the sound is fuzzy, the fuzzy text takes the place
// of the food's words; when no words are found for the food, only the opening is typed.
eng::Sequence DialogManager::SetEatText() {
    tAnim->Say();
    std::string line = strs[0];
    if (GM::Instance->foodManager->isFuzzySound) {
        line += fuzzy;
    } else if (auto said = TxtReader::GetContent(GM::Instance->eatFoodName)) {
        line += *said;
    }
    // Set right before TextDeal, which takes and clears the flag as it starts; set any earlier, it
    // could garble another line.
    garbleNextLine_ = GM::Instance->foodManager->isFuzzySound;
    co_await StartSequence(TextDeal(line, 1.0f, 0.1f, 0.5f, true));
    // Dragging opens only once the whole request has been typed, or hurried, and its last pause is
    // over.
    GM::Instance->isCanDrag = true;
    tAnim->Smile();
    if (GM::Instance->tips) GM::Instance->tips->RequestMade();
}

eng::Sequence DialogManager::SetNoEatText() {
    tAnim->NoFood();
    co_await eng::Wait(2.0f);
    tAnim->Say();
    co_await StartSequence(TextDeal(strs[1], 1.0f, 0.1f, 0.5f, true));
    // The anger step waits for the line to end, since a tenth step would start anger max and its
    // own speech.
    SetAngerText();
}

// The tenth call in a level starts ending 6 instead of the line and the anger step. InitDM sets
// the count back to zero.
eng::Sequence DialogManager::SetNoFoodEatText() {
    nofoodCount += 1;
    if (nofoodCount == 10) {
        StartSequence(GM::Instance->gameOver->InitEnd6());
        co_return;
    }
    tAnim->Say();
    co_await StartSequence(TextDeal(strs[4], 1.0f, 0.1f, 0.5f, true));
    SetAngerText();
    // When this anger step began anger max, its speech is being typed now and
    // hands control back itself at its end.
    if (!isEnterAngerMax) {
        GM::Instance->isCanDrag = true;
        GM::Instance->ShowAllFoodAndRandomFood();
    }
}

eng::Sequence DialogManager::SetCandyText() {
    GM::Instance->isCanDrag = false;
    tAnim->Eat();
    co_await eng::Wait(1.0f);
    tAnim->Say();
    co_await StartSequence(TextDeal(strs[8], 1.0f, 0.1f, 0.5f, true));
    tAnim->Smile();
    GM::Instance->isCanDrag = true;
    nums[0] += 5;
    WritePointText();
    // Takes three off the anger but not below zero: 7 becomes 4 and 2 becomes 0. Global::anger is
    // not written here; it takes the new value at the next anger step or when the level is passed.
    nums[2] -= 3;
    if (nums[2] < 0) nums[2] = 0;
    WriteAngerText();
}

eng::Sequence DialogManager::SetFullText() {
    // The rewards are stored before the line is typed, together with the level
    // that SetMoreText has just stored: closing the game mid-line loses nothing.
    Global::AddPointsAll(nums[0]);
    Global::anger = nums[2];
    Global::SavePoints();
    Global::SaveAnger();
    Global::SaveProps();
    tAnim->Say();
    co_await StartSequence(TextDeal(strs[2], 1.0f, 0.1f, 1.0f, true));
    tAnim->Smile();
    UpdatePropBar();
    eng::Object& panel = canvas->FindOrThrow("Panel_End/Image_End");
    // The key is looked up again with the level number, because strs[14] was filled without one.
    panel.FindOrThrow("Text_End").Get<eng::Text>()->text = eng::TextCatalogue::Say(keys_[14], {std::to_string(BattleLevel::currentLevel())});
    // The panel is filled while still hidden, so the player never sees old figures on it.
    ShowLevelPassed(panel, {BattleLevel::currentLevel(), nums[0], fedFoods, bestStreak, nums[2]});
    panel.SetShown(true);
    eng::Audio::Play("levelup");
    ADSS::Instance->ShowPassAD();
}

// Types three lines in turn, the first and last at half the usual wait per character. The last
// passes false and so leaves isCanDrag as it is until the script opens dragging at its end.
eng::Sequence DialogManager::SetAngeMaxText() {
    tAnim->AngerSay();
    co_await StartSequence(TextDeal(strs[5], 1.0f, 0.05f, 0.5f, true));
    co_await StartSequence(TextDeal(strs[6], 1.0f, 0.1f, 0.5f, true));
    co_await StartSequence(TextDeal(strs[7] + strs[7] + strs[7] + eng::TextCatalogue::Say("tomato.trailing"), 1.0f, 0.05f, 0.5f, false));
    tAnim->AngerSayFalse();
    tAnim->AngerDef();
    GM::Instance->isCanDrag = true;
}

// Leads from the speech into the fight: two seconds of black, then the fight's display, then the
// timer and the first deal.
eng::Sequence DialogManager::SetBoosSayText() {
    tAnim->TongueSay();
    co_await StartSequence(TextDeal(strs[10], 0.2f, 0.1f, 1.0f, true));
    bossManager->BlackShow(true);
    co_await eng::Wait(2.0f);
    bossManager->BlackShow(false);
    bossManager->ChangeUI2();
    tAnim->TongueDef();
    CloseTextUI();
    // Enabling the component sets the first anger tick three seconds ahead, so the speech and the
    // black screen cost the player no time.
    bossManager->SetEnabled(true);
    bossManager->EntarRamdonFood();
}

eng::Sequence DialogManager::SetDaoText() {
    tAnim->Dao();
    // Dao has to come first, as DaoSay only switches on the animator of the picture that Dao
    // shows.
    tAnim->DaoSay();
    co_await StartSequence(TextDeal(strs[9], 0.5f, 0.2f, 1.0f, true));
    tAnim->Dao();
    co_await eng::Wait(1.0f);
    tAnim->DaoDie();
}

eng::Sequence DialogManager::SetZeroAngerText() {
    tAnim->Say();
    co_await StartSequence(TextDeal(strs[12], 1.0f, 0.1f, 1.0f, true));
    tAnim->Smile();
}

// Shows Image_Ten one second after the line has ended. Dragging stays locked, as nothing here
// opens it again.
eng::Sequence DialogManager::SetNoFoodTenSayText() {
    tAnim->TongueSay();
    co_await StartSequence(TextDeal(strs[13], 0.2f, 0.1f, 1.0f, true));
    canvas->FindOrThrow("Panel_Other/Image_Ten").SetShown(true);
}

}  // namespace game
