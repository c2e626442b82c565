/*
 * Registers the table's component types under their names and publishes a few live game values as
 * JSON through eng::Statics. Each value is a function that reads the state when called, not when
 * registered.
 */
#include "game/table/TableTypes.h"

#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "game/table/DishJuicer.h"
#include "game/table/DragFood.h"
#include "game/table/FoodManager.h"
#include "game/table/GameOver.h"
#include "game/table/GM.h"
#include "game/table/Juicer.h"
#include "game/table/TableTips.h"
#include "game/table/TableFx.h"

namespace game {

void RegisterTableTypes() {
    eng::Registry::Register<GM>("GM");
    eng::Registry::Register<Tomato>("Tomato");
    eng::Registry::Register<FoodManager>("FoodManager");
    eng::Registry::Register<DishJuicer>("DishJuicer");
    eng::Registry::Register<DragFood>("DragFood");
    eng::Registry::Register<Juicer>("Juicer");
    eng::Registry::Register<GameOver>("GameOver");
    eng::Registry::Register<TableTips>("TableTips");
    eng::Registry::Register<TableFx>("TableFx");
    // GM::Instance is looked up on each call, so this can be registered before a GM exists; until
    // then the value is null.
    eng::Statics::Add("GM.eatFoodName", [] {
        return GM::Instance ? nlohmann::json(GM::Instance->eatFoodName) : nlohmann::json(nullptr);
    });
    eng::Statics::Add("GM.isCanDrag", [] {
        return GM::Instance ? nlohmann::json(GM::Instance->isCanDrag) : nlohmann::json(nullptr);
    });
    // The wanted food's two foods when it is a combined one ("" otherwise):
    // scenarios make it in the juicer as a player would.
    for (size_t part : {0, 1})
        eng::Statics::Add(part == 0 ? "GM.eatFoodFirst" : "GM.eatFoodSecond", [part] {
            // The part is captured by value, as the loop variable is gone when this runs: 0 reads
            // the first food, 1 the second.
            return GM::Instance ? nlohmann::json(FoodManager::MadeOf(GM::Instance->eatFoodName)[part])
                                : nlohmann::json(nullptr);
        });
    // Needs no null check, as the count comes from a static function and not from the GM.
    eng::Statics::Add("FoodManager.SetObs", [] { return nlohmann::json(FoodManager::SetObsCount()); });
}

}  // namespace game
