#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/base/RunPart.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/table/LevelSchedule.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

using FoodImages = std::array<eng::Ref<eng::Image>, 3>;
using FoodSprites = std::vector<std::string>;
// An obstacle setter of the level schedule: the obstacles of its level's
// row (game/table/LevelSchedule.h), which outlives every deal.
using SetObstacleHandler = const Obstacles*;

// FoodManager's statics as a fresh launch has them: a part of the run state.
struct FoodManagerStatics {
    std::function<float()> chanceDraw;
    std::vector<SetObstacleHandler> SetObs;
};

// The food dealer: rolls the level's obstacles, fills the dishes, picks the
// wanted food and starts the tomato's request.
class FoodManager : public eng::Component {
public:
    bool isUnknowFood = false;
    eng::Template go_bag;
    bool isBlackView = false;
    eng::Ref<eng::Object> go_mask;
    bool isFuzzySound = false;
    bool isComfindFood = false;

    // The setters run at every deal, in the order they were added.
    static void AddSetObs(const Obstacles& obstacles);
    static void RemoveSetObs(const Obstacles& obstacles);
    static int SetObsCount();
    // The chance draw of SetObstacle (the run's random source; tests may pin it).
    static inline eng::RunField<FoodManagerStatics, std::function<float()>, &FoodManagerStatics::chanceDraw> chanceDraw;

    void OnDestroy() override;

    void RandomFood(const FoodImages& foods_IMG, const FoodSprites& food_sprites);
    void SetObstacle(const Obstacles& obstacles);
    std::array<int, 3> SetComfindFood(const FoodImages& foods_IMG, const FoodSprites& food_sprites);
    // Three different sprites of `food_sprites` onto the dishes; their indices.
    std::array<int, 3> RandomCalculate(const FoodImages& foods_IMG, const FoodSprites& food_sprites);
    // Three different numbers below `n` (at least 3), in the order drawn from
    // the run's random source: each is drawn again until it differs from those before.
    static std::array<int, 3> ThreeDifferent(int n);
    std::array<int, 3> GenerateComfineFood();
    // The two foods a combined food of that name is made of, in its entry's
    // order; two empty names when no combination makes it.
    static std::array<std::string, 2> MadeOf(const std::string& name);
    // Why the juicer's combination entries cannot be dealt from ("" when they
    // can): there is at least one; each is two food numbers joined by "-"
    // ("1-2"), both in `food_sprites`, whose names joined name a picture in
    // `combine_sprites`; and the two lists are as long as each other. Without
    // a food list the numbers are only read. The juicer's fields are vetted so at load.
    static std::string CheckCombinations(const FoodSprites* food_sprites, const std::vector<std::string>& combine_sprites,
                                         const std::vector<std::string>& entries);
    bool RemoveBag(const FoodImages& foods_IMG);
    void OpenLight();
    void TurnOffFuzzy();

    static void Register(eng::Fields<FoodManager>& f);

private:
    void UnknowFood(const FoodImages& foods_IMG);
    void CreateBag(eng::Image& parent);
    void TurnOffLight();
    void RandomEat(const std::array<int, 3>& rands, const FoodSprites& food_sprites);
    static float ChanceDraw();

    static std::vector<SetObstacleHandler>& SetObs() { return eng::RunPart<FoodManagerStatics>::Get().SetObs; }
};

}  // namespace game
