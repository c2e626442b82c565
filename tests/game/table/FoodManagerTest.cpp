/*
 * Checks what a deal puts on the three dishes and which obstacles come with it. To examine a deal,
 * a test launches the game, waits until foods can be dragged, calls Deal() and reads the dishes
 * and the manager's flags. FoodManager::chanceDraw is a static hook: a fixed draw in it, together
 * with the launched level, decides which obstacles appear. It is set before UntilCanDrag, so draws
 * made during that wait use it too.
 */
#include <cmath>
#include <set>

#include "../GameFixture.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"

namespace {

using Dealer = GameFixture;
using game::FoodManager;

FoodManager& FM() { return *GM().foodManager; }
void Deal() { FM().RandomFood(GM().foods_IMG, GM().food_sprites); }
// A bag can still be found as a child while its destruction is pending, so such a bag is not
// counted.
int Bags() {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += Food(i).FindChild("Bag") && !Food(i).FindChild("Bag")->DestroyPending();
    return n;
}

TEST_F(Dealer, AnOrdinaryDealPutsThreeDifferentFoodsAndWantsOneOfThem) {
    Launch(3);
    UntilCanDrag();
    std::set<int> wantedDishes;
    for (int n = 0; n < 200; ++n) {
        Deal();
        std::set<std::string> sprites{FoodSprite(0), FoodSprite(1), FoodSprite(2)};
        ASSERT_EQ(sprites.size(), 3u);
        ASSERT_NE(WantedDish(), -1);
        wantedDishes.insert(WantedDish());
    }
    // The assert above keeps -1 out of the set, so size 3 means that each dish was wanted at least
    // once.
    EXPECT_EQ(wantedDishes.size(), 3u);
}

TEST_F(Dealer, LevelZeroMakesNoChanceDraws) {
    Launch();
    int draws = 0;
    // The comma expression counts the call, then returns 0.0f, a draw that switches obstacles on
    // at higher levels.
    FoodManager::chanceDraw = [&draws] { return ++draws, 0.0f; };
    UntilCanDrag();
    for (int n = 0; n < 20; ++n) Deal();
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(FoodManager::SetObsCount(), 0);
    EXPECT_FALSE(FM().isUnknowFood || FM().isBlackView || FM().isFuzzySound || FM().isComfindFood);
}

struct ChanceCase {
    int level;
    float draw;
    bool bag, dark, fuzzy, combined;
};

// The chance itself counts as a hit: at level 1 a draw of 0.3f combines, the next float above it
// does not. Chances depend on the level: at level 3, 0.3f no longer combines but 0.1f does.
TEST_F(Dealer, AChanceDrawAtTheChanceSwitchesTheObstacleOn) {
    const ChanceCase cases[] = {
        {1, 0.3f, false, false, false, true},
        {1, std::nextafter(0.3f, 1.0f), false, false, false, false},
        {2, 0.3f, true, false, false, false},
        {3, 0.1f, true, true, false, true},
        {3, 0.3f, true, true, false, false},
        {4, 0.1f, true, true, true, true},
        {5, 0.3f, true, true, true, true},
        {5, 1.0f, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " draw " + std::to_string(c.draw));
        Launch(5, {{"level", c.level}});
        const float draw = c.draw;
        FoodManager::chanceDraw = [draw] { return draw; };
        UntilCanDrag();
        Deal();
        EXPECT_EQ(FM().isUnknowFood, c.bag);
        EXPECT_EQ(FM().isBlackView, c.dark);
        EXPECT_EQ(FM().isFuzzySound, c.fuzzy);
        EXPECT_EQ(FM().isComfindFood, c.combined);
    }
}

// The entry names two foods by number and their names are joined in that order: 0-5 gives
// applemilk. Blanks around the numbers do not matter.
struct CombinedCase {
    std::string entry;
    std::string wanted;
    bool thirdIsApple;
};

TEST_F(Dealer, ACombinedDealWantsTheJoinedNameAndPicksItsThirdFood) {
    const CombinedCase cases[] = {
        {"3-5", "bananamilk", true},
        {" 1 - 2 ", "breadcheese", true},
        {"0-5", "applemilk", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Launch(9, {{"level", 1}});
        FoodManager::chanceDraw = [] { return 0.0f; };
        UntilCanDrag();
        // With a single entry in the list, each deal below has to use it.
        GM().dj->combine_Food_Sprite_Num = {c.entry};
        for (int n = 0; n < 20; ++n) {
            Deal();
            ASSERT_EQ(GM().eatFoodName, c.wanted);
            std::multiset<std::string> sprites{FoodSprite(0), FoodSprite(1), FoodSprite(2)};
            ASSERT_EQ(std::set<std::string>(sprites.begin(), sprites.end()).size(), 3u);
            if (c.thirdIsApple) {
                ASSERT_EQ(sprites.count("apple"), 1u);
            } else {
                ASSERT_EQ(sprites.count("apple"), 1u);
                ASSERT_EQ(sprites.count("milk"), 1u);
            }
        }
    }
}

TEST_F(Dealer, BagsCoverExactlyTwoDishesAndGoAtTheNextDeal) {
    Launch(4, {{"level", 2}});
    // Captured by reference, so raising it to 1.0f later changes what the hook returns and ends
    // the bags.
    float draw = 0.0f;
    FoodManager::chanceDraw = [&draw] { return draw; };
    UntilCanDrag();
    for (int n = 0; n < 10; ++n) {
        Deal();
        head->Frame();
        ASSERT_EQ(Bags(), 2);
        int hidden = 0;
        for (int i = 0; i < 3; ++i) hidden += GM().foods_IMG[size_t(i)]->color.a == 0;
        ASSERT_EQ(hidden, 2);
    }
    draw = 1.0f;
    Deal();
    head->Frame();
    EXPECT_EQ(Bags(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GM().foods_IMG[size_t(i)]->color.a, 1.0f);
}

TEST_F(Dealer, TheDarkTableShowsTheMaskWithItsFirstChild) {
    Launch(4, {{"level", 3}});
    FoodManager::chanceDraw = [] { return 0.0f; };
    UntilCanDrag();
    eng::Object& mask = *FM().go_mask;
    // Switched off beforehand, so finding it active afterwards proves that the deal itself turned
    // it on.
    mask.GetChild(0)->SetActive(false);
    Deal();
    EXPECT_TRUE(mask.IsActiveSelf());
    EXPECT_TRUE(mask.GetChild(0)->IsActiveSelf());
    // Feeding opens the light again.
    UntilCanDrag();
    TapFood(0);
    Feed();
    EXPECT_FALSE(mask.IsActiveSelf());
}

TEST_F(Dealer, EachVisitRegistersExactlyOneSetter) {
    Launch(4, {{"level", 4}});
    EXPECT_EQ(FoodManager::SetObsCount(), 1);
    // A second visit must not add to the count; 2 would mean that the first visit's setter was
    // still registered.
    app->LoadScene(1);
    head->Frames(2);
    EXPECT_EQ(FoodManager::SetObsCount(), 1);
}

}  // namespace
