/*
 * Deals food in a launched game and checks what lands on the table: three different foods, the one
 * that is wanted, and the obstacles the level brings. Chance is taken out by replacing
 * FoodManager::chanceDraw, after the launch and before the wait for the first drag, so that draws
 * made during the wait are fixed too. The load check on food combinations is tested apart from
 * play, by spoiling parsed copies of the play scene and loading them.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "../GameFixture.h"
#include "engine/assets/SceneLoader.h"
#include "engine/base/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/base/SceneError.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"

namespace {

using Dealer = GameFixture;
using game::FoodManager;

// Looked up at each call and not kept, because some tests launch again inside a loop.
FoodManager& FM() { return *GM().foodManager; }
// Deals at once from the table's own lists, without playing a round to get there.
void Deal() { FM().RandomFood(GM().foods_IMG, GM().food_sprites); }

TEST_F(Dealer, AnOrdinaryDealPutsThreeDifferentFoodsAndWantsOneOfThem) {
    Launch(3);
    UntilCanDrag();
    std::set<int> wantedDishes;
    for (int n = 0; n < 200; ++n) {
        Deal();
        std::set<std::string> sprites{FoodSprite(0), FoodSprite(1), FoodSprite(2)};
        ASSERT_EQ(sprites.size(), 3u);
        // Also keeps -1 out of the set below, so its three members are three real dishes.
        ASSERT_NE(WantedDish(), -1);
        wantedDishes.insert(WantedDish());
    }
    // With an even pick, the odds that 200 deals leave out a given dish are (2/3) to the power of
    // 200, so a miss here means a skewed pick.
    EXPECT_EQ(wantedDishes.size(), 3u);
}

TEST_F(Dealer, LevelZeroMakesNoChanceDraws) {
    Launch();
    int draws = 0;
    // The comma counts the call and then returns 0.0, a draw low enough to switch obstacles on at
    // the higher levels, so a stray draw would show in the flags as well.
    FoodManager::chanceDraw = [&draws] { return ++draws, 0.0f; };
    UntilCanDrag();
    for (int n = 0; n < 20; ++n) Deal();
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(FoodManager::SetObsCount(), 0);
    EXPECT_FALSE(FM().isUnknowFood || FM().isBlackView || FM().isFuzzySound || FM().isComfindFood);
}

// The level to start at, the number every chance draw returns, and the obstacles that must follow
// from the two.
struct ChanceCase {
    int level;
    float draw;
    bool bag, dark, fuzzy, combined;
};

TEST_F(Dealer, AChanceDrawAtTheChanceSwitchesTheObstacleOn) {
    // A draw equal to the chance still switches the obstacle on: at level 1 exactly 0.3 gives a
    // combined food and the next float above it does not. The chance depends on the level, so at
    // level 3 a draw of 0.3 is too high for a combined food while 0.1 is low enough.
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

// thirdIsApple is true where the pair leaves the apple out and the apple must fill the third dish;
// it is false where the apple is itself half of the pair.
struct CombinedCase {
    std::string entry;
    std::string wanted;
    bool thirdIsApple;
};

TEST_F(Dealer, ACombinedDealWantsTheJoinedNameAndPicksItsThirdFood) {
    // The numbers count from 0 in the food list: 0 apple, 1 bread, 2 cheese, 3 banana, 5 milk.
    // Blanks around them are ignored, so " 1 - 2 " wants "breadcheese".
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
        // With a single entry in the list, every combined deal has to use this one.
        GM().dj->combine_Food_Sprite_Num = {c.entry};
        for (int n = 0; n < 20; ++n) {
            Deal();
            ASSERT_EQ(GM().eatFoodName, c.wanted);
            std::multiset<std::string> sprites{FoodSprite(0), FoodSprite(1), FoodSprite(2)};
            ASSERT_EQ(std::set<std::string>(sprites.begin(), sprites.end()).size(), 3u);
            if (c.thirdIsApple) {
                ASSERT_EQ(sprites.count("apple"), 1u);
            } else {
                // Here apple and milk are the pair, so both must lie on the table; the third food
                // may be any other.
                ASSERT_EQ(sprites.count("apple"), 1u);
                ASSERT_EQ(sprites.count("milk"), 1u);
            }
        }
    }
}

// The play scene as authored, for copies with one fault each.
nlohmann::json PlayScene(const std::string& file) {
    return eng::SceneLoader::ParseJson(*eng::Assets::Read(file), file);
}
// Returns a pointer into the given tree, so a change through it lands in the caller's document. An
// object's own components come before its children, and null means that none matched.
nlohmann::json* ComponentIn(nlohmann::json& obj, const std::string& type) {
    // The test for the key comes first because operator[] on a non-const object would add a
    // missing key to the scene.
    if (obj.contains("components"))
        for (auto& c : obj["components"])
            if (c["type"] == type) return &c;
    if (obj.contains("children"))
        for (auto& child : obj["children"])
            if (auto* found = ComponentIn(child, type)) return found;
    return nullptr;
}

TEST(Combinations, ABadEntryStopsTheLoadNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        // Gets both components, since a combination can fail through the juicer's own lists or
        // through the GM's food list. It changes them in place.
        std::function<void(nlohmann::json& juicer, nlohmann::json& table)> spoil;
        const char* message;  // "" for a scene that loads
    };
    // With 18 foods the last usable number is 17, so "1-18" is already past the end. Order
    // matters: "2-1" asks for a "cheesebread" picture and fails, though "1-2" has its
    // "breadcheese". The last case loads because just the first two pieces of " 1 - 2 -7" are
    // read.
    const Case cases[] = {
        {"as authored", [](auto&, auto&) {}, ""},
        {"a food past the end", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][1] = "19-5"; },
         "entry 1 (\"19-5\"): food 19 is past the end of the food list (GM food_sprites holds 18)"},
        {"the last food's number", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][0] = "1-18"; },
         "food 18 is past the end"},
        {"a food list cut short", [](auto&, auto& t) { t["food_sprites"] = {"apple", "bread", "cheese"}; },
         "entry 1 (\"1-6\"): food 6 is past the end of the food list (GM food_sprites holds 3)"},
        {"a negative number", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][2] = "-1-2"; },
         "entry 2 (\"-1-2\"): expected two food numbers joined by \"-\""},
        {"no second number", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][3] = "19-"; },
         "entry 3 (\"19-\"): expected two food numbers"},
        {"one number", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][3] = "10"; }, "entry 3 (\"10\"): expected"},
        {"a letter after a number", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][3] = "10-11x"; },
         "entry 3 (\"10-11x\"): expected"},
        {"a number past an int", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][0] = "1-99999999999"; },
         "entry 0 (\"1-99999999999\"): expected"},
        {"one picture fewer", [](auto& j, auto&) { j["combine_sprites"].erase(size_t(6)); },
         "7 entries but combine_sprites holds 6 pictures"},
        {"one entry fewer", [](auto& j, auto&) { j["combine_Food_Sprite_Num"].erase(size_t(0)); },
         "6 entries but combine_sprites holds 7 pictures"},
        {"no entries", [](auto& j, auto&) { j["combine_Food_Sprite_Num"] = nlohmann::json::array(); },
         "no combination entries"},
        {"a pair without its picture", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][0] = "2-1"; },
         "entry 0 (\"2-1\"): no picture in combine_sprites is named \"cheesebread\""},
        {"blanks and a third piece", [](auto& j, auto&) { j["combine_Food_Sprite_Num"][0] = " 1 - 2 -7"; }, ""},
    };
    eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
    eng::App app(std::move(config));
    const std::string file = game::DefaultAssetsDir() + "/scenes/play.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so one case's fault does not reach the next.
        nlohmann::json doc = PlayScene(file);
        nlohmann::json* juicer = ComponentIn(doc["objects"][0], "DishJuicer");
        nlohmann::json* table = ComponentIn(doc["objects"][0], "GM");
        ASSERT_TRUE(juicer && table);
        c.spoil(*juicer, *table);
        if (*c.message == 0) {
            EXPECT_NO_THROW(eng::SceneLoader::LoadJson(doc, file));
            continue;
        }
        try {
            eng::SceneLoader::LoadJson(doc, file);
            ADD_FAILURE() << "the scene loaded";
        } catch (const eng::SceneError& e) {
            const std::string msg = e.what();
            // rfind from position 0 can match only at the start, so this is a prefix check. The
            // message names the juicer's field even where the food list or the pictures were
            // changed.
            EXPECT_EQ(msg.rfind(file + ": Canvas/Table/DishJuicer: DishJuicer.combine_Food_Sprite_Num: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
            EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        }
    }
}

// Lists changed in play, past the load's check, deal an ordinary deal instead of reading past the food list.
TEST_F(Dealer, ACombinedDealWithAnEntryItCannotUseDealsOrdinaryFoods) {
    // A number past the list, a missing second number and nothing at all.
    for (const char* entry : {"19-5", "5-", ""}) {
        SCOPED_TRACE(entry);
        Launch(9, {{"level", 1}});
        FoodManager::chanceDraw = [] { return 0.0f; };
        UntilCanDrag();
        // The scene has loaded with its authored list by now, so only the deal itself can catch
        // this entry.
        GM().dj->combine_Food_Sprite_Num = {entry};
        Deal();
        // The draw of 0.0 had called for a combined food; the flag must not stay on after the
        // fallback.
        EXPECT_FALSE(FM().isComfindFood);
        EXPECT_NE(WantedDish(), -1);
        EXPECT_TRUE(eng::Log::Has(std::string("table: no usable combination entry (\"") + entry + "\"): an ordinary deal instead"));
    }
}

TEST_F(Dealer, BagsCoverExactlyTwoDishesAndGoAtTheNextDeal) {
    Launch(4, {{"level", 2}});
    // Captured by reference below, so the test can turn the bags off later without a new launch.
    float draw = 0.0f;
    FoodManager::chanceDraw = [&draw] { return draw; };
    UntilCanDrag();
    for (int n = 0; n < 10; ++n) {
        Deal();
        head->Frame();
        ASSERT_EQ(BaggedDishes(), 2);
        int hidden = 0;
        // A food under a bag is hidden by an alpha of exactly 0, so two of the three must have it
        // and one stays in sight.
        for (int i = 0; i < 3; ++i) hidden += GM().foods_IMG[size_t(i)]->color.a == 0;
        ASSERT_EQ(hidden, 2);
    }
    // Above the chance of a bag at this level, so the next deal has to clear the bags and give all
    // three foods their full alpha back.
    draw = 1.0f;
    Deal();
    head->Frame();
    EXPECT_EQ(BaggedDishes(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GM().foods_IMG[size_t(i)]->color.a, 1.0f);
}

TEST_F(Dealer, TheDarkTableShowsTheMaskWithItsFirstChild) {
    Launch(4, {{"level", 3}});
    FoodManager::chanceDraw = [] { return 0.0f; };
    UntilCanDrag();
    eng::Object& mask = *FM().go_mask;
    // Hidden by hand first, so the check below passes only if the deal itself shows the child
    // again.
    mask.GetChild(0)->SetShown(false);
    Deal();
    EXPECT_TRUE(mask.IsShownItself());
    EXPECT_TRUE(mask.GetChild(0)->IsShownItself());
    // Feeding opens the light again.
    UntilCanDrag();
    TapFood(0);
    Feed();
    EXPECT_FALSE(mask.IsShownItself());
}

TEST_F(Dealer, EachVisitRegistersExactlyOneSetter) {
    Launch(4, {{"level", 4}});
    EXPECT_EQ(FoodManager::SetObsCount(), 1);
    app->LoadScene(1);
    // Frames run between the load and the count. A setter left over from the first visit would
    // make it 2.
    head->Frames(2);
    EXPECT_EQ(FoodManager::SetObsCount(), 1);
}

}  // namespace
