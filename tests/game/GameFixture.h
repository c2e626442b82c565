#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "tests/game/GameRun.h"
#include "game/dialogue/DialogManager.h"
#include "game/host/ADSS.h"
#include "game/table/GameOver.h"
#include "game/state/Global.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

inline game::GM& GM() { return *game::GM::Instance; }
inline game::DialogManager& DM() { return *game::GM::Instance->dialogManager; }
// The food object on dish `i` (0 to 2), wherever it is now.
inline eng::Object& Food(int i) { return *GM().foods_Trans[size_t(i)]; }
inline const std::string& FoodSprite(int i) { return GM().foods_IMG[size_t(i)]->sprite; }
// The dish whose food the tomato wants (-1 when none shows it).
inline int WantedDish() {
    for (int i = 0; i < 3; ++i)
        if (FoodSprite(i) == GM().eatFoodName) return i;
    return -1;
}
inline std::string DishPath(int i) { return "Table/Dish" + std::to_string(i + 1); }

// One app run of the real game standing in the play scene: the three kept
// objects made the way the start screen makes them, then the play scene
// loaded over them, so the scene-loaded event reaches "GameOver" as in play.
class GameFixture : public GameRun {
protected:
    void Launch(uint64_t seed = 7, const std::map<std::string, int32_t>& stored = {}) {
        for (auto& [k, v] : stored) store->SetInt(k, v);
        NewRun(seed);
        app->Begin(1);
        Keep<game::Global>("Global");
        Keep<game::GameOver>("GameOver");
        Keep<game::ADSS>("ADSS");
        app->LoadScene(1);
        head.emplace(*app);
        // The reload happens at the end of this frame; the new table starts in the next.
        head->Frames(2);
    }

    // Frames until the tomato has asked and the player may pick up a food.
    void UntilCanDrag() { ASSERT_TRUE(head->RunUntil([] { return game::GM::Instance && ::GM().isCanDrag; })); }

    // The bagged, dark table: the dishes dealt again with every obstacle's
    // chance drawn at 0 from here on, until the player may pick up a food.
    // From level 2 two of the three foods are under bags (and hidden), from
    // level 3 the table is dark as well (TableDark()).
    void DealBaggedAndDark() {
        game::FoodManager::chanceDraw = [] { return 0.0f; };
        GM().ShowAllFoodAndRandomFood();
        UntilCanDrag();
        ASSERT_EQ(BaggedDishes(), 2) << "bags come from level 2 on";
    }
    // The dishes whose food is under a bag.
    static int BaggedDishes() {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += Food(i).FindChild("Bag") && !Food(i).FindChild("Bag")->DestroyPending();
        return n;
    }
    static bool TableDark() { return GM().foodManager->go_mask->IsShownItself(); }
    // No bag left on any dish, no darkness, every food shown whole.
    static void ExpectTableClear() {
        EXPECT_FALSE(TableDark());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Food(i).ChildCount(), 0) << "dish " << i;
            EXPECT_TRUE(Food(i).IsShownItself()) << "dish " << i;
            EXPECT_FLOAT_EQ(GM().foods_IMG[size_t(i)]->color.a, 1.0f) << "dish " << i;
        }
    }

    void TapFood(int i) { head->TapAt(Food(i).rect.WorldPosition()); }
    void Feed() { head->Tap("Canvas/Panel_GO/Tomato"); }
    std::string TextAt(const std::string& path) const {
        return head->At(path).FindBelow<eng::Text>(true)->text;
    }

private:
    template <class T>
    void Keep(const std::string& name) {
        eng::Object* o = app->CreateObject(name);
        o->Add<T>();
        eng::App::KeepAcrossScenes(o);
    }
};
