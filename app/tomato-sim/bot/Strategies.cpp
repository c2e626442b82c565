// The bots' ways of playing: a perfect player, a monkey, and one steering to
// each ending.
#include <algorithm>
#include <array>

#include "app/tomato-sim/bot/Bot.h"
#include "engine/base/Input.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/state/Global.h"
#include "game/table/GM.h"

namespace bot {

namespace {

using game::GM;

// Prop indices and the shop slots that sell them.
enum Prop { kScissors = 0, kFlashlight = 1, kRadio = 2, kCandy = 3, kKnife = 4 };
constexpr int kSlotScissors = 0, kSlotFlashlight = 1, kSlotKnife = 2, kSlotRadio = 3;
constexpr std::array<int, 6> kPrice{20, 40, 500, 50, 100, 999};

// A player who goes through the screens on purpose: the start screen, the
// shop when it has something to buy, the table, the boss, the panels.
class Planner : public Strategy {
public:
    void Act(Player& p) override {
        switch (p.Scene()) {
            case 0: StartScreen(p); return;
            case 2: p.head.PressKey(p.Shown("Canvas/Panel3") ? eng::Key::Space : eng::Key::Escape); p.Wait(1); return;
            default: break;
        }
        if (!p.InPlay()) return;
        if (p.Shown("Canvas/Panel_End/Image_End")) {
            p.Wait(0.5f);
            p.Tap("Canvas/Panel_End/Image_End/Back");
            return;
        }
        if (p.BossPhase()) {
            Boss(p);
            return;
        }
        // A food still in hand when control comes back (a combined food handed
        // out during a speech) is dealt with first.
        if (p.Holding() && GM::Instance->isCanDrag) {
            Held(p);
            return;
        }
        if (p.Ready()) Table(p);
    }

protected:
    virtual void Held(Player& p) { p.Feed(); }
    virtual void Shop(Player&) {}
    virtual bool WantsShop(const Player&) const { return false; }
    virtual void Table(Player& p) = 0;
    virtual void Boss(Player& p) { TapBossFood(p, true); }

    void StartScreen(Player& p) {
        if (p.Shown("Canvas/Panel_Loading")) return;
        if (p.Shown("Canvas/Panel_Shop")) {
            Shop(p);
            p.shoppedThisVisit = true;
            p.Tap("Canvas/Panel_Shop/Button_Return");
            return;
        }
        if (!p.Shown("Canvas/Panel_Main/Enter")) return;
        if (!p.shoppedThisVisit && WantsShop(p)) {
            p.Tap("Canvas/Panel_Main/Shop");
            return;
        }
        p.Tap("Canvas/Panel_Main/Enter");
        p.Wait(0.5f);
    }

    // Buy `slot` with points while affordable and below `upTo` of `prop`.
    static void BuyUpTo(Player& p, int slot, int prop, int upTo) {
        while (p.PropCount(prop) < upTo && game::Global::GetPointsAll() >= kPrice[size_t(slot)]) {
            const int before = p.PropCount(prop);
            p.BuyWithPoints(slot);
            if (p.PropCount(prop) == before) return;
        }
    }

    // A boss deal: the poison hurts the boss but angers it, any other food calms it.
    static void TapBossFood(Player& p, bool poison) {
        for (int i = 0; i < 3; ++i)
            if (p.DishFood(i) && (p.FoodOn(i) == "poison") == poison) {
                p.TapFood(i);
                return;
            }
    }

    // The dish showing the wanted food, or -1.
    static int WantedDish(const Player& p) {
        for (int i = 0; i < 3; ++i)
            if (p.DishFood(i) && p.FoodOn(i) == GM::Instance->eatFoodName) return i;
        return -1;
    }

    // Hand over the wanted food, combining it when it is made of two on the table.
    static void FeedWanted(Player& p) {
        const std::string& wanted = GM::Instance->eatFoodName;
        if (int i = WantedDish(p); i >= 0) {
            p.TapFood(i);
            p.Feed();
            return;
        }
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (a != b && p.DishFood(a) && p.DishFood(b) && p.FoodOn(a) + p.FoodOn(b) == wanted) {
                    p.TapFood(a);
                    p.PutIntoJuicer();
                    p.TapFood(b);
                    p.PutIntoJuicer();
                    p.Combine();
                    p.head.RunUntil([&] { return p.Holding(); }, 5);
                    if (p.Holding()) p.Feed();
                    return;
                }
        FeedWrong(p);
    }

    static void FeedWrong(Player& p) {
        for (int i = 0; i < 3; ++i)
            if (p.DishFood(i) && p.FoodOn(i) != GM::Instance->eatFoodName) {
                p.TapFood(i);
                p.Feed();
                return;
            }
    }

    // Counter the deal's obstacles with the props owned; true when one was used.
    static bool Counter(Player& p) {
        const int wanted = WantedDish(p);
        if (p.Fuzzy() && p.PropCount(kRadio) > 0) return UseAndSettle(p, kRadio);
        if (wanted >= 0 && p.Bagged(wanted) && p.PropCount(kScissors) > 0) return UseAndSettle(p, kScissors);
        if (p.Dark() && p.PropCount(kFlashlight) > 0) return UseAndSettle(p, kFlashlight);
        return false;
    }

    static bool UseAndSettle(Player& p, int prop) {
        const int before = p.PropCount(prop);
        p.UseProp(prop);
        p.head.Frames(2);
        return p.PropCount(prop) != before;
    }
};

// Feeds what is wanted, counters the obstacles, buys props with its points,
// makes sure the boss shows up, and beats the boss.
class Perfect : public Planner {
public:
    std::string Judge(const GameResult& r) const override {
        // A game resumed from a stored level can only pass the levels from there on.
        if (r.fromLevel < 0) return "never reached the table";
        const int ahead = kLastLevel - r.fromLevel;
        if (r.levelsPassed != ahead)
            return "passed " + std::to_string(r.levelsPassed) + " levels from level " + std::to_string(r.fromLevel) +
                   ", not " + std::to_string(ahead);
        if (r.ending != 3 && r.ending != 4) return "ended with ending " + std::to_string(r.ending) + ", not 3 or 4";
        return "";
    }

protected:
    bool WantsShop(const Player& p) const override { return game::Global::GetPointsAll() >= kPrice[kSlotScissors] && p.levelsPassed > 0; }

    void Shop(Player& p) override {
        BuyUpTo(p, kSlotRadio, kRadio, 1);
        BuyUpTo(p, kSlotFlashlight, kFlashlight, 1);
        BuyUpTo(p, kSlotScissors, kScissors, 2);
    }

    void Table(Player& p) override {
        if (Counter(p)) return;
        // Ending 5 waits for a tomato without anger at the end of the boss level: one slip calls the boss.
        if (p.Level() == 6 && p.Anger() == 0 && !slipped_) {
            slipped_ = true;
            FeedWrong(p);
            return;
        }
        FeedWanted(p);
    }

    // Knives cut deep; without them, poison while the boss can take the anger, then calm it.
    void Boss(Player& p) override {
        auto& bm = GM::Instance->bossManager;
        if (p.PropCount(kKnife) > 0 && bm->enabled()) {
            UseAndSettle(p, kKnife);
            return;
        }
        TapBossFood(p, bm->anger <= 5);
    }

    bool slipped_ = false;
};

// Steers to one ending.
class ToEnding : public Perfect {
public:
    explicit ToEnding(int k) : k_(k) {}

    std::string Judge(const GameResult& r) const override {
        return r.ending == k_ ? "" : "reached ending " + std::to_string(r.ending) + ", not " + std::to_string(k_);
    }

protected:
    bool WantsShop(const Player& p) const override {
        if (k_ == 2 || k_ == 4) return p.PropCount(kKnife) < (k_ == 2 ? 1 : 4);
        return (k_ == 3 || k_ == 5) && Perfect::WantsShop(p);
    }

    void Shop(Player& p) override {
        // The knife costs more than a game's points: a rewarded ad buys one.
        for (int tries = 0; (k_ == 2 || k_ == 4) && p.PropCount(kKnife) < (k_ == 2 ? 1 : 4) && tries < 8; ++tries)
            p.BuyWithAd(kSlotKnife);
        if (k_ == 3 || k_ == 5) Perfect::Shop(p);
    }

    void Table(Player& p) override {
        switch (k_) {
            case 1:
                // Wrong foods up to anger max, then anything the angry tomato is given.
                if (p.AngerMax()) {
                    for (int i = 0; i < 3; ++i)
                        if (p.DishFood(i)) {
                            p.TapFood(i);
                            p.Feed();
                            return;
                        }
                } else {
                    FeedWrong(p);
                }
                return;
            case 2:
                if (!p.TomatoBusy()) UseAndSettle(p, kKnife);
                if (p.Ready()) p.Wait(0.2f);
                return;
            case 5:
                if (Counter(p)) return;
                FeedWanted(p);
                return;
            case 6:
                EmptyTheTable(p);
                return;
            default:
                Perfect::Table(p);
        }
    }

    void Held(Player& p) override {
        if (k_ != 6) {
            Perfect::Held(p);
            return;
        }
        if (p.JuicerCount() == 2) p.Combine();
        p.PutIntoJuicer();
    }

    void Boss(Player& p) override {
        if (k_ == 3) {
            TapBossFood(p, true);
            return;
        }
        Perfect::Boss(p);
    }

    // Everything into the juicer, nothing to the tomato: an empty table.
    static void EmptyTheTable(Player& p) {
        for (int i = 0; i < 3 && p.Ready(); ++i) {
            if (!p.DishFood(i)) continue;
            if (p.JuicerCount() == 2) p.Combine();
            p.TapFood(i);
            p.PutIntoJuicer();
        }
        // A combined food handed out meanwhile goes into the juicer as well.
        if (GM::Instance->isCanDrag && p.Holding()) p.PutIntoJuicer();
    }

    int k_;
};

// Random taps anywhere, on what takes them more often than not, and random keys.
class Monkey : public Strategy {
public:
    void Act(Player& p) override {
        std::uniform_real_distribution<float> unit(0, 1);
        const float roll = unit(p.rng);
        if (roll < 0.55f) {
            // Something on screen that takes a tap.
            const auto& items = p.app.LastDrawList().items;
            std::vector<const eng::DrawItem*> targets;
            for (auto& it : items)
                if (it.takesHits) targets.push_back(&it);
            if (!targets.empty()) {
                const eng::DrawItem& t = *targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(p.rng)];
                const eng::Vec2 offset{(unit(p.rng) - 0.5f) * t.size.x * 0.8f, (unit(p.rng) - 0.5f) * t.size.y * 0.8f};
                p.head.TapAt(t.center + offset);
            }
        } else if (roll < 0.8f) {
            p.head.TapAt({unit(p.rng) * 1080, unit(p.rng) * 1920});
        } else if (roll < 0.9f) {
            p.head.Point({unit(p.rng) * 1080, unit(p.rng) * 1920});
        } else {
            const int key = std::uniform_int_distribution<int>(0, int(eng::Key::Other))(p.rng);
            p.head.PressKey(eng::Key(key));
        }
        p.head.Frames(std::uniform_int_distribution<int>(0, 40)(p.rng));
    }

    std::string Judge(const GameResult&) const override { return ""; }
    long FrameCap() const override { return 6000; }
    bool MayStall() const override { return true; }
};

}  // namespace

std::unique_ptr<Strategy> MakeStrategy(const std::string& name) {
    if (name == "perfect") return std::make_unique<Perfect>();
    if (name == "monkey") return std::make_unique<Monkey>();
    if (name.rfind("ending=", 0) == 0 && name.size() == 8 && name[7] >= '1' && name[7] <= '6')
        return std::make_unique<ToEnding>(name[7] - '0');
    return nullptr;
}

}  // namespace bot
