/*
 * Looks up the current level's plan and puts it into effect through the food manager and the
 * dialogue manager.
 */
#include "game/table/LevelSchedule.h"

#include "engine/core/Component.h"
#include "game/dialogue/DialogManager.h"
#include "game/state/Global.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace game {

void LevelLoad(eng::Component& component) {
    const int32_t level = BattleLevel::currentLevel();
    if (level < 0 || level >= int32_t(kLevelPlans.size())) return;
    const LevelPlan& plan = kLevelPlans[size_t(level)];
    DialogManager& dialogManager = *GM::Instance->dialogManager;
    // Before the greeting, whose end brings the first deal and its obstacle roll; level 0 has none
    // to add.
    if (plan.obstacles) FoodManager::AddSetObs(*plan.obstacles);
    component.StartSequence(plan.welcome ? dialogManager.SetWelcomeText(level) : dialogManager.SetComeBackText(level));
}

}  // namespace game
