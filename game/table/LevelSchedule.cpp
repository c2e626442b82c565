/*
 * Decides how a level opens: LevelLoad picks by currentLevel, and levels 1 to 6 add an obstacle
 * setter to FoodManager, then start their greeting on the component passed in. The setter does not
 * run here but at the deals, where it hands SetObstacle four switches followed by their four
 * chances in the same order. GM::Instance and its dialogManager must be set before LevelLoad, and
 * its foodManager before a setter runs.
 */
#include "engine/core/Component.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/state/Global.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace game {

void BattleLevel::LevelLoad(eng::Component& component) {
    switch (currentLevel()) {
        case 0: LevelLoad0(component); break;
        case 1: LevelLoad1(component); break;
        case 2: LevelLoad2(component); break;
        case 3: LevelLoad3(component); break;
        case 4: LevelLoad4(component); break;
        case 5: LevelLoad5(component); break;
        case 6: LevelLoad6(component); break;
        // A level outside 0 to 6 gets neither a greeting nor a setter.
        default: break;
    }
}

// No setter is added here, so this level brings no obstacles of its own.
void BattleLevel::LevelLoad0(eng::Component& component) {
    component.StartSequence(GM::Instance->dialogManager->SetWelcomeText(0));
}

void BattleLevel::LevelLoad1(eng::Component& component) {
    FoodManager::AddSetObs(Level1Set);
    component.StartSequence(GM::Instance->dialogManager->SetComeBackText(1));
}

void BattleLevel::LevelLoad2(eng::Component& component) {
    FoodManager::AddSetObs(Level2Set);
    component.StartSequence(GM::Instance->dialogManager->SetComeBackText(2));
}

void BattleLevel::LevelLoad3(eng::Component& component) {
    FoodManager::AddSetObs(Level3Set);
    component.StartSequence(GM::Instance->dialogManager->SetComeBackText(3));
}

void BattleLevel::LevelLoad4(eng::Component& component) {
    FoodManager::AddSetObs(Level4Set);
    component.StartSequence(GM::Instance->dialogManager->SetComeBackText(4));
}

void BattleLevel::LevelLoad5(eng::Component& component) {
    FoodManager::AddSetObs(Level5Set);
    component.StartSequence(GM::Instance->dialogManager->SetComeBackText(5));
}

// The boss level: the table of level 5 with its obstacles; the greeting and
// the foods wanted are the dialogue manager's (its level-6 entries).
void BattleLevel::LevelLoad6(eng::Component& component) {
    FoodManager::AddSetObs(Level5Set);
    component.StartSequence(GM::Instance->dialogManager->SetComeBackText(6));
}

void BattleLevel::Level1Set() {
    // Only the fourth switch is on, and its chance is the last number, 0.3; the switched-off three
    // carry 0.
    GM::Instance->foodManager->SetObstacle(false, false, false, true, 0.0f, 0.0f, 0.0f, 0.3f);
}

void BattleLevel::Level2Set() {
    GM::Instance->foodManager->SetObstacle(true, false, false, false, 0.3f, 0.0f, 0.0f, 0.0f);
}

void BattleLevel::Level3Set() {
    GM::Instance->foodManager->SetObstacle(true, true, false, true, 0.3f, 0.3f, 0.0f, 0.1f);
}

void BattleLevel::Level4Set() {
    GM::Instance->foodManager->SetObstacle(true, true, true, true, 0.3f, 0.3f, 0.1f, 0.1f);
}

void BattleLevel::Level5Set() {
    // Level 6 uses this setter too, so a change here alters both levels.
    GM::Instance->foodManager->SetObstacle(true, true, true, true, 0.3f, 0.3f, 0.3f, 0.3f);
}

}  // namespace game
