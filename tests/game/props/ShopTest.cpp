#include "../screens/ScreensFixture.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Jolt.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Widgets.h"
#include "game/props/PriceTip.h"
#include "game/screens/StartUI.h"
#include "game/state/Global.h"

namespace {

class Shop : public ScreensFixture {
protected:
    // Launch on the start screen with `seed` stored and open the shop.
    void Open(const std::map<std::string, int32_t>& seed = {}) {
        Launch(0, seed);
        head->Tap("Canvas/Panel_Main/Shop");
    }
    static std::string SlotPath(int slot) { return "Canvas/Panel_Shop/Shop/Slot" + std::to_string(slot); }
    void Buy(int slot) { head->Tap(SlotPath(slot)); }
    void Video(int slot) { head->Tap(SlotPath(slot) + "/Button_Video/Image"); }
    void Callback() {
        eng::HostMessages::Send("ADSS", "AddProp_CallBack");
        head->Frame();
    }
    std::string Label(int slot) { return At(SlotPath(slot) + "/Text").Get<eng::Text>()->text; }
    std::string PointsLine() { return At("Canvas/Panel_Shop/Points/Text").Get<eng::Text>()->text; }
    int Owned(int prop) const { return (*game::Global::propsCount)[prop]; }
};

struct Item {
    int slot;
    int prop;
    int price;
};
const std::vector<Item> kForSale{{0, 0, 20}, {1, 1, 40}, {2, 4, 500}, {3, 2, 50}, {4, 3, 100}};

TEST_F(Shop, EachItemSellsForExactlyItsPriceAndStoresCountAndPoints) {
    for (const Item& it : kForSale) {
        SCOPED_TRACE("slot " + std::to_string(it.slot));
        store->DeleteAll();
        Open({{"points", it.price - 1}});
        Buy(it.slot);
        EXPECT_EQ(game::Global::GetPointsAll(), it.price - 1);
        EXPECT_EQ(Owned(it.prop), 0);
        EXPECT_EQ(PointsLine(), "积分：" + std::to_string(it.price - 1));

        store->DeleteAll();
        Open({{"points", it.price + 7}});
        Buy(it.slot);
        EXPECT_EQ(game::Global::GetPointsAll(), 7);
        EXPECT_EQ(Owned(it.prop), 1);
        EXPECT_EQ(PointsLine(), "积分：7");
        EXPECT_EQ(Label(it.slot), "拥有:1");
        EXPECT_EQ(store->GetInt("props" + std::to_string(it.prop)), 1);
        // Quitting now must not give the points back.
        EXPECT_EQ(store->GetInt("points"), 7);
    }
}

TEST_F(Shop, AFullCountShowsMaxAndNeitherWayAddsATenth) {
    Open({{"points", 1000}, {"props2", 9}});
    EXPECT_EQ(Label(3), "拥有:9 Max");
    Buy(3);
    EXPECT_EQ(Owned(2), 9);
    EXPECT_EQ(game::Global::GetPointsAll(), 1000);
    Video(3);
    EXPECT_EQ(Requests("ShowPropAD"), 0);
    Callback();
    EXPECT_EQ(Owned(2), 9);
}

TEST_F(Shop, TheCardShowsItsPriceAndCannotBeBought) {
    Open({{"points", 5000}});
    head->Hover(SlotPath(5));
    EXPECT_EQ(At("Canvas/Panel_Top/Tip/Image/Text").Get<eng::Text>()->text, "价格:999");
    EXPECT_EQ(Label(5), "拥有:0");
    Buy(5);
    Video(5);
    Callback();
    EXPECT_EQ(Owned(5), 0);
    EXPECT_EQ(game::Global::GetPointsAll(), 5000);
    EXPECT_EQ(Requests("ShowPropAD"), 0);
}

TEST_F(Shop, AnAdPurchaseGrantsOnePropForOneClickAndNothingWithoutOne) {
    Open();
    Callback();
    EXPECT_EQ(*game::Global::propsCount, (std::array<int32_t, 6>{}));

    Video(2);
    EXPECT_EQ(Requests("ShowPropAD"), 1);
    EXPECT_EQ(Owned(4), 0);
    Callback();
    Callback();
    EXPECT_EQ(Owned(4), 1);
    EXPECT_EQ(store->GetInt("props4"), 1);
    EXPECT_EQ(Label(2), "拥有:1");
}

TEST_F(Shop, TheLatestVideoClickWins) {
    Open();
    Video(0);
    Video(4);
    Callback();
    EXPECT_EQ(Owned(0), 0);
    EXPECT_EQ(Owned(3), 1);
}

// The game's rule: a reward that comes after the start screen was left grants
// nothing; the log names the prop the watched ad was for, once.
TEST_F(Shop, ACallbackAfterTheStartScreenWasLeftGrantsNothingAndLogsItsProp) {
    struct Case {
        const char* what;
        int slot, prop, scene;
        const char* line;
    };
    const Case cases[] = {
        {"on the restart screen", 1, 1, 2,
         "ads: the rewarded ad for the flashlight (shop slot 1) came back after the start screen was left: not granted"},
        {"at the table", 2, 4, 1,
         "ads: the rewarded ad for the knife (shop slot 2) came back after the start screen was left: not granted"},
        {"on a new start screen", 3, 2, 0,
         "ads: the rewarded ad for the radio (shop slot 3) came back after the start screen was left: not granted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->DeleteAll();
        Open();
        Video(c.slot);
        eng::Scenes::LoadScene(c.scene);
        head->Frames(2);
        ASSERT_EQ(app->SceneNumber(), c.scene);
        Callback();
        EXPECT_EQ(Owned(c.prop), 0);
        EXPECT_EQ(store->GetInt("props" + std::to_string(c.prop)), 0);
        EXPECT_EQ(std::count(eng::Log::Lines().begin(), eng::Log::Lines().end(), std::string(c.line)), 1) << c.line;
        // The next callback has no ad left to speak of.
        Callback();
        EXPECT_TRUE(eng::Log::Has("ads: a rewarded ad came back with none asked for: not granted"));
    }
}

TEST_F(Shop, ACallbackInTheShopItAskedInIsNotLogged) {
    Open();
    Video(0);
    Callback();
    EXPECT_EQ(Owned(0), 1);
    for (const std::string& line : eng::Log::Lines()) EXPECT_EQ(line.rfind("ads:", 0), std::string::npos) << line;
}

TEST_F(Shop, APendingAdPurchaseForAPropBoughtUpToNineMakesTenAndNothingGoesFurther) {
    Open({{"points", 500}, {"props0", 7}});
    Video(0);
    Buy(0);
    Buy(0);
    ASSERT_EQ(Label(0), "拥有:9 Max");
    Callback();
    EXPECT_EQ(Owned(0), 10);
    EXPECT_EQ(Label(0), "拥有:10 Max");
    // Neither way sells an eleventh.
    Buy(0);
    Video(0);
    Callback();
    EXPECT_EQ(Owned(0), 10);
    EXPECT_EQ(game::Global::GetPointsAll(), 460);
    EXPECT_EQ(Requests("ShowPropAD"), 1);
}

TEST_F(Shop, EverySlotShowsItsCountAndPriceAndHoverAddsTheTipAndTheHighlight) {
    Open({{"props3", 2}});
    // Counts and prices need no hover: a phone has none.
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(Active(SlotPath(s) + "/Text"));
    for (const Item& it : kForSale)
        EXPECT_EQ(At(SlotPath(it.slot) + "/Text/Price").Get<eng::Text>()->text, std::to_string(it.price) + "积分");
    EXPECT_EQ(At(SlotPath(5) + "/Text/Price").Get<eng::Text>()->text, "");
    head->Hover(SlotPath(4));
    EXPECT_TRUE(Active("Canvas/Panel_Top/Tip"));
    EXPECT_EQ(At("Canvas/Panel_Top/Tip/Image/Text").Get<eng::Text>()->text, "价格:100");
    EXPECT_EQ(Label(4), "拥有:2");
    EXPECT_EQ(At(SlotPath(4)).Get<eng::Image>()->sprite, "shop_slot_hover");
    EXPECT_FLOAT_EQ(At(SlotPath(4) + "/Image_Prop").rect.scale.x, 0.8f);
    EXPECT_EQ(At(SlotPath(4) + "/Image_Prop").Get<eng::Image>()->sprite, "prop_candy");

    // The video tab belongs to the slot: the pointer stays over it.
    head->Hover(SlotPath(4) + "/Button_Video/Image");
    EXPECT_TRUE(Active("Canvas/Panel_Top/Tip"));

    head->Point({540, 1900});
    EXPECT_FALSE(Active("Canvas/Panel_Top/Tip"));
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(Active(SlotPath(s) + "/Text"));
    EXPECT_EQ(At(SlotPath(4)).Get<eng::Image>()->sprite, "shop_slot");
    EXPECT_FLOAT_EQ(At(SlotPath(4) + "/Image_Prop").rect.scale.x, 1.0f);
}

// What a player sees while the tip shows: wherever the pointer rests on a
// slot (its corners, its edges, its video tab), the tip's card lies on no
// slot's count or price, nor on the points line, and stays on the canvas.
TEST_F(Shop, TheTipCoversNoCountPriceOrPointsLineAndStaysOnTheCanvas) {
    Open({{"points", 260}});
    auto drawn = [this](const std::string& path) {
        const eng::Object* o = &At(path);
        for (const eng::DrawItem& d : app->LastDrawList().items)
            if (d.object == o) return game::CanvasBox{d.center - d.size * 0.5f, d.size};
        ADD_FAILURE() << path << " is not drawn";
        return game::CanvasBox{};
    };
    const std::vector<eng::Vec2> spots{{0.01f, 0.01f}, {0.5f, 0.01f}, {0.99f, 0.01f}, {0.01f, 0.5f}, {0.5f, 0.5f},
                                       {0.99f, 0.5f},  {0.01f, 0.99f}, {0.5f, 0.99f}, {0.99f, 0.99f}, {0.5f, 0.85f}};
    const eng::Vec2 canvas = app->Config().canvas;
    for (int s = 0; s < 6; ++s) {
        const eng::Rect& slot = At(SlotPath(s)).rect;
        const eng::Vec2 corner = slot.WorldPosition() - slot.Size() * 0.5f;
        for (const eng::Vec2 f : spots) {
            SCOPED_TRACE("slot " + std::to_string(s) + " at " + std::to_string(f.x) + "," + std::to_string(f.y));
            head->Point({corner.x + f.x * slot.Size().x, corner.y + f.y * slot.Size().y});
            ASSERT_TRUE(Active("Canvas/Panel_Top/Tip"));
            const game::CanvasBox card = drawn("Canvas/Panel_Top/Tip/Image");
            EXPECT_TRUE(card.Inside({{0, 0}, canvas}));
            EXPECT_FALSE(card.Overlaps(drawn("Canvas/Panel_Shop/Points"))) << "on the points line";
            for (int other = 0; other < 6; ++other) {
                EXPECT_FALSE(card.Overlaps(drawn(SlotPath(other) + "/Text"))) << "on the count of slot " << other;
                EXPECT_FALSE(card.Overlaps(drawn(SlotPath(other) + "/Text/Price"))) << "on the price of slot " << other;
            }
        }
    }
}

// Every tap on a slot answers: a purchase pops the count and the points, a
// refusal shakes the slot.
TEST_F(Shop, APurchasePopsTheCountAndPointsAndARefusalShakesTheSlot) {
    struct Case {
        const char* name;
        std::map<std::string, int32_t> stored;
        int slot;
        bool video;
        bool bought;
    };
    const std::vector<Case> cases{
        {"bought with points", {{"points", 30}}, 0, false, true},
        {"too few points", {{"points", 10}}, 0, false, false},
        {"already nine", {{"points", 999}, {"props0", 9}}, 0, false, false},
        {"the card is not sold", {{"points", 999}}, 5, false, false},
        {"the card's ad is refused", {}, 5, true, false},
        {"an ad for a full slot", {{"props0", 9}}, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        Open(c.stored);
        if (c.video) Video(c.slot);
        else Buy(c.slot);
        auto plays = [&](const std::string& path, eng::Jolt::Kind kind) {
            for (auto& comp : At(path).Components())
                if (auto* j = dynamic_cast<eng::Jolt*>(comp.get()); j && j->kind == kind) return j->Plays();
            return 0;
        };
        EXPECT_EQ(plays(SlotPath(c.slot), eng::Jolt::Kind::Shake), c.bought ? 0 : 1);
        EXPECT_EQ(plays(SlotPath(c.slot) + "/Text", eng::Jolt::Kind::Pop), c.bought ? 1 : 0);
        EXPECT_EQ(plays("Canvas/Panel_Shop/Points/Text", eng::Jolt::Kind::Pop), c.bought ? 1 : 0);
    }
    // A watched ad pops the count too.
    store->DeleteAll();
    Open();
    Video(1);
    Callback();
    EXPECT_EQ(Label(1), "拥有:1");
    EXPECT_TRUE(At(SlotPath(1) + "/Text").Get<eng::Jolt>()->IsPlaying());
}

TEST_F(Shop, EverySlotGetsItsIconAndVideoButtonAfterItsLabel) {
    Open();
    const std::vector<std::string> icons{"prop_scissors", "prop_flashlight", "prop_knife",
                                         "prop_radio",    "prop_candy",      "prop_card"};
    for (int s = 0; s < 6; ++s) {
        eng::Object& slot = At(SlotPath(s));
        ASSERT_EQ(slot.ChildCount(), 3);
        EXPECT_EQ(slot.GetChild(0)->name, "Text");
        EXPECT_EQ(slot.GetChild(1)->name, "Image_Prop");
        EXPECT_EQ(slot.GetChild(1)->Get<eng::Image>()->sprite, icons[s]);
        EXPECT_EQ(slot.GetChild(2)->name, "Button_Video");
    }
    EXPECT_EQ(PointsLine(), "积分：0");
}

}  // namespace
