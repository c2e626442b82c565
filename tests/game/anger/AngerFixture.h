#pragma once
#include <algorithm>
#include <map>
#include <string>

#include "../GameFixture.h"
#include "engine/base/Clock.h"
#include "game/anger/AngerMax.h"
#include "game/anger/BossManager.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"

inline game::BossManager& Boss() { return *GM().bossManager; }
inline game::AngerMax& Anger() { return *GM().angerMax; }
inline int Count(const std::vector<std::string>& v, const std::string& s) {
    return int(std::count(v.begin(), v.end(), s));
}
inline bool Contains(const std::vector<std::string>& v, const std::string& s) { return Count(v, s) > 0; }

// The play scene driven into anger max or into the boss fight.
class AngerFixture : public GameFixture {
protected:
    // A wrong food at anger 9: the complaint's anger step starts anger max.
    void FeedWrongAtNine(uint64_t seed, const std::map<std::string, int32_t>& stored) {
        auto withAnger = stored;
        withAnger["anger"] = 9;
        Launch(seed, withAnger);
        UntilCanDrag();
        const int wanted = WantedDish();
        ASSERT_GE(wanted, 0);
        TapFood((wanted + 1) % 3);
        Feed();
        ASSERT_TRUE(head->RunUntil([] { return DM().isEnterAngerMax; }));
    }

    // Anger max with its speech over and the first angry foods on the table.
    void EnterAngerMax(uint64_t seed = 7) {
        FeedWrongAtNine(seed, {});
        UntilCanDrag();
        head->WaitSeconds(0.6f);
    }

    // A level-6 visit with `anger` carried over, one food from its end, with
    // every obstacle off so the wanted food lies on a dish.
    void LastFoodOfLevelSix(int anger, uint64_t seed = 7) {
        Launch(seed, {{"level", 6}, {"anger", anger}});
        game::FoodManager::chanceDraw = [] { return 1.0f; };
        UntilCanDrag();
        DM().nums[1] = 1;
    }
    void FeedWanted() {
        TapFood(WantedDish());
        Feed();
    }

    // The boss fight with its first deal shown.
    void EnterBoss(int anger = 3, uint64_t seed = 7) {
        LastFoodOfLevelSix(anger, seed);
        FeedWanted();
        ASSERT_TRUE(head->RunUntil([] { return Boss().enabled(); }));
        head->WaitSeconds(1.05f);
    }

    int PoisonDish() const {
        for (int i = 0; i < 3; ++i)
            if (FoodSprite(i) == "poison") return i;
        return -1;
    }
    int Requests(const std::string& name) const { return Count(host->requests, name); }
    std::string EndText() const { return TextAt("Panel_End/Image_End2/Text_End"); }
    bool EndShown() const { return head->At("Panel_End/Image_End2").IsShownItself(); }
};
