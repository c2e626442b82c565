/*
 * Drives the start screen's shop by taps, hovers and host messages, and checks points, counts,
 * store and screen after each. A prop comes in two ways: a tap on a slot pays with points at once,
 * while the slot's video button sends ShowPropAD to the host and the prop follows when
 * AddProp_CallBack reaches ADSS. Slot numbers and prop numbers differ, so the tests carry both.
 * The later tests look at the feedback: the price tip, the Jolt shakes and pops, and the Caption
 * cards.
 */
#include "../screens/ScreensFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/anim/Jolt.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Widgets.h"
#include "game/effects/Caption.h"
#include "game/props/PriceTip.h"
#include "game/screens/StartUI.h"
#include "game/state/Global.h"

namespace {

// Lets the tests speak in slots and props instead of object paths. Open has to come first, because
// the other helpers look things up in the running scene.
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
    // Plays the host's part after a watched ad. The message carries no slot, so the game must
    // remember from the video click which prop it was for.
    void Callback() {
        eng::HostMessages::Send("ADSS", "AddProp_CallBack");
        head->Frame();
    }
    std::string Label(int slot) { return At(SlotPath(slot) + "/Text").Get<eng::Text>()->text; }
    std::string PointsLine() { return At("Canvas/Panel_Shop/Points/Text").Get<eng::Text>()->text; }
    int Owned(int prop) const { return (*game::Global::propsCount)[prop]; }
};

// One item sold for points. The slot is its place in the shop, the prop its index in propsCount
// and in the stored keys. They part from slot 2 on: slot 2 sells prop 4, slot 3 prop 2 and slot 4
// prop 3. The card in slot 5 is left out of the list, as it has no price.
struct Item {
    int slot;
    int prop;
    int price;
};
const std::vector<Item> kForSale{{0, 0, 20}, {1, 1, 40}, {2, 4, 500}, {3, 2, 50}, {4, 3, 100}};

TEST_F(Shop, EachItemSellsForExactlyItsPriceAndStoresCountAndPoints) {
    for (const Item& it : kForSale) {
        SCOPED_TRACE("slot " + std::to_string(it.slot));
        // Clears what the round before stored, so its points and counts do not reach this launch.
        store->DeleteAll();
        // One point short must change nothing: at price 20, the 19 points stay 19.
        Open({{"points", it.price - 1}});
        Buy(it.slot);
        EXPECT_EQ(game::Global::GetPointsAll(), it.price - 1);
        EXPECT_EQ(Owned(it.prop), 0);
        EXPECT_EQ(PointsLine(), "积分：" + std::to_string(it.price - 1));

        store->DeleteAll();
        // Seven points over the price leave 7 for every item, such as 27 - 20 or 507 - 500, which
        // shows that exactly the price is taken.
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
    // At nine the click does not reach the host, so no ad is pending and the callback below has
    // nothing to grant.
    Video(3);
    EXPECT_EQ(Requests("ShowPropAD"), 0);
    Callback();
    EXPECT_EQ(Owned(2), 9);
}

TEST_F(Shop, TheCardsTipSaysWhyItIsNotSoldAndItCannotBeBought) {
    Open({{"points", 5000}});
    head->Hover(SlotPath(5));
    EXPECT_EQ(At("Canvas/Panel_Top/Tip/Image/Text").Get<eng::Text>()->text, "卡片不出售");
    // Hovering a slot that is for sale shows that the tip's words change back to a price.
    head->Hover(SlotPath(4));
    EXPECT_EQ(At("Canvas/Panel_Top/Tip/Image/Text").Get<eng::Text>()->text, "价格:100");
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
    // The empty braces make an array of six zeros.
    EXPECT_EQ(*game::Global::propsCount, (std::array<int32_t, 6>{}));

    Video(2);
    EXPECT_EQ(Requests("ShowPropAD"), 1);
    EXPECT_EQ(Owned(4), 0);
    Callback();
    // The first callback used up the click, so a second one without a new click leaves the count
    // at 1.
    Callback();
    EXPECT_EQ(Owned(4), 1);
    EXPECT_EQ(store->GetInt("props4"), 1);
    EXPECT_EQ(Label(2), "拥有:1");
}

TEST_F(Shop, TheLatestVideoClickWins) {
    Open();
    Video(0);
    // This click replaces slot 0 as the pending purchase, so the single callback grants prop 3 and
    // leaves prop 0 alone.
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
    // The scenes are the restart screen (2), the table (1) and the start screen again (0). The
    // last case shows that a newly opened start screen does not take over the ad asked for on the
    // old one.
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
        // Gives the scene change time to happen; the assert then makes sure the callback really
        // arrives in the new scene.
        head->Frames(2);
        ASSERT_EQ(app->SceneNumber(), c.scene);
        Callback();
        EXPECT_EQ(Owned(c.prop), 0);
        EXPECT_EQ(store->GetInt("props" + std::to_string(c.prop)), 0);
        // Compares whole lines, with prop and slot in them, so mixing up the two numbers fails
        // here.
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
    // rfind from position 0 can match only at the start, so this refuses lines that begin with
    // "ads:" and no others.
    for (const std::string& line : eng::Log::Lines()) EXPECT_EQ(line.rfind("ads:", 0), std::string::npos) << line;
}

TEST_F(Shop, APendingAdPurchaseForAPropBoughtUpToNineMakesTenAndNothingGoesFurther) {
    Open({{"points", 500}, {"props0", 7}});
    // Asked for at seven, while there is still room. The two purchases then fill the count to
    // nine, and the callback is still honoured: the limit is applied when the video is clicked,
    // not when the reward arrives. Two scissors at 20 leave 500 - 40 = 460 points, and the later
    // taps take nothing more.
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
    // The hovered slot's picture shrinks to 0.8 and returns to 1 when the pointer leaves.
    EXPECT_FLOAT_EQ(At(SlotPath(4) + "/Image_Prop").rect.scale.x, 0.8f);
    EXPECT_EQ(At(SlotPath(4) + "/Image_Prop").Get<eng::Image>()->sprite, "prop_candy");

    // The video tab belongs to the slot: the pointer stays over it.
    head->Hover(SlotPath(4) + "/Button_Video/Image");
    EXPECT_TRUE(Active("Canvas/Panel_Top/Tip"));

    // A point near the canvas's foot, off the slots, ends the hover. The tip and the highlight go,
    // while the counts stay.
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
    // Takes the box from the last draw list, so the test judges what was really drawn. An item
    // gives its centre, so half the size is taken off to reach the corner. An object that was not
    // drawn fails the test and gets a default box.
    auto drawn = [this](const std::string& path) {
        const eng::Object* o = &At(path);
        for (const eng::DrawItem& d : app->LastDrawList().items)
            if (d.object == o) return game::CanvasBox{d.center - d.size * 0.5f, d.size};
        ADD_FAILURE() << path << " is not drawn";
        return game::CanvasBox{};
    };
    // Fractions of the slot's width and height. 0.01 and 0.99 keep the pointer just inside the
    // edges, and the last spot is for the video tab.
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
            // All six slots are checked, not just the hovered one, because the card stands above
            // its slot and could reach the neighbours there.
            for (int other = 0; other < 6; ++other) {
                EXPECT_FALSE(card.Overlaps(drawn(SlotPath(other) + "/Text"))) << "on the count of slot " << other;
                EXPECT_FALSE(card.Overlaps(drawn(SlotPath(other) + "/Text/Price"))) << "on the price of slot " << other;
            }
        }
    }
}

// Every tap on a slot answers: a purchase pops the count and the points and
// its card rises with the prop's name; a refusal shakes the slot and says why.
TEST_F(Shop, APurchasePopsAndNamesWhatItBroughtAndARefusalShakesAndSaysWhy) {
    struct Case {
        const char* name;
        std::map<std::string, int32_t> stored;
        int slot;
        bool video;
        // The reward card's words for a purchase, else the refusal's.
        const char* says;
    };
    // The case with nine candies and 3 points has two reasons for a refusal, as the price is 100.
    // It fixes which one is named: the full count, not the missing points.
    const std::vector<Case> cases{
        {"bought with points", {{"points", 30}}, 0, false, "你得到了 剪刀 ×1"},
        {"the knife, in slot 2", {{"points", 500}}, 2, false, "你得到了 小刀 ×1"},
        {"too few points", {{"points", 10}}, 0, false, "积分不够"},
        {"already nine", {{"points", 999}, {"props0", 9}}, 0, false, "已经买满了"},
        {"already nine and too few points", {{"points", 3}, {"props3", 9}}, 4, false, "已经买满了"},
        {"the card is not sold", {{"points", 999}}, 5, false, "卡片不能买"},
        {"the card, owned already", {{"points", 999}, {"props5", 1}}, 5, false, "卡片不能买"},
        {"the card's ad is refused", {}, 5, true, "卡片不能买"},
        {"an ad for a full slot", {{"props0", 9}}, 0, true, "已经买满了"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected words also tell the two kinds apart: a case is a purchase when they start
        // with the reward's prefix, and the checks below turn on this.
        const bool bought = std::string(c.says).starts_with("你得到了");
        store->DeleteAll();
        Open(c.stored);
        if (c.video) Video(c.slot);
        else Buy(c.slot);
        // Searches by kind, since one object may carry more than one Jolt. Finding none gives 0,
        // the same as one that never played.
        auto plays = [&](const std::string& path, eng::Jolt::Kind kind) {
            for (auto& comp : At(path).Components())
                if (auto* j = dynamic_cast<eng::Jolt*>(comp.get()); j && j->kind == kind) return j->Plays();
            return 0;
        };
        EXPECT_EQ(plays(SlotPath(c.slot), eng::Jolt::Kind::Shake), bought ? 0 : 1);
        EXPECT_EQ(plays(SlotPath(c.slot) + "/Text", eng::Jolt::Kind::Pop), bought ? 1 : 0);
        EXPECT_EQ(plays("Canvas/Panel_Shop/Points/Text", eng::Jolt::Kind::Pop), bought ? 1 : 0);
        // Purchases speak through Reward and refusals through Caption. The other card is fetched
        // too, to check that it stays quiet.
        const game::Caption& shown = *At(bought ? "Canvas/Panel_Top/Reward" : "Canvas/Panel_Top/Caption").Get<game::Caption>();
        const game::Caption& quiet = *At(bought ? "Canvas/Panel_Top/Caption" : "Canvas/Panel_Top/Reward").Get<game::Caption>();
        EXPECT_TRUE(shown.IsShowing());
        EXPECT_EQ(shown.Words(), c.says);
        EXPECT_FALSE(quiet.IsShowing());
        // It rises from the slot that answered (once the slot's shake is over).
        head->Frames(30);
        // Compares only the position across, because the card is rising and its height changes.
        EXPECT_NEAR(shown.object().rect.WorldPosition().x, At(SlotPath(c.slot)).rect.WorldPosition().x, 1);
    }
}

// A rect's box on the canvas (rotations aside): left, top, right, bottom.
std::array<float, 4> BoxOf(const eng::Object& o) {
    // The size is multiplied by the world scale, so a pop's swelling shows in the box: a width of
    // 100 at scale 1.1 gives a half width of 55. The abs keeps left below right under a negative
    // scale.
    const eng::Vec2 c = o.rect.WorldPosition(), s = o.rect.WorldScale(), size = o.rect.Size();
    const float hw = std::abs(size.x * s.x) / 2, hh = std::abs(size.y * s.y) / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// The purchase's pop swells the count and the price inside their slot,
// frame after frame, and still swells.
TEST_F(Shop, APurchasesPopKeepsItsTextsInsideTheirSlot) {
    struct Case {
        const char* name;
        int slot;
        bool video;
    };
    for (const Case& c : std::vector<Case>{{"points, a left slot", 0, false}, {"points, a right slot", 3, false},
                                           {"an ad", 1, true}}) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        Open({{"points", 999}});
        if (c.video) {
            Video(c.slot);
            Callback();
        } else {
            Buy(c.slot);
        }
        const eng::Object& slot = At(SlotPath(c.slot));
        // Pairs each text with the box that must hold it. They are pointers, so every frame reads
        // the rects as they are then.
        std::vector<std::pair<const eng::Object*, const eng::Object*>> inside{
            {&At(SlotPath(c.slot) + "/Text"), &slot}, {&At(SlotPath(c.slot) + "/Text/Price"), &slot}};
        // The pop must be running already, or the checks below would only measure texts at rest.
        ASSERT_TRUE(At(SlotPath(c.slot) + "/Text").Get<eng::Jolt>()->IsPlaying());
        float peak = 1;
        for (int frame = 0; frame < 30; ++frame) {
            for (auto [text, box] : inside) {
                // Inside the slot and clear of its border's stroke.
                auto b = BoxOf(*box);
                // Pulls all four sides in by 4: left and top move up in value, right and bottom
                // down.
                b = {b[0] + 4, b[1] + 4, b[2] - 4, b[3] - 4};
                const auto t = BoxOf(*text);
                EXPECT_GE(t[0], b[0] - 0.01f) << text->name << " at frame " << frame;
                EXPECT_GE(t[1], b[1] - 0.01f) << text->name << " at frame " << frame;
                EXPECT_LE(t[2], b[2] + 0.01f) << text->name << " at frame " << frame;
                EXPECT_LE(t[3], b[3] + 0.01f) << text->name << " at frame " << frame;
            }
            // Measured before the frame advances, so the largest scale comes from the same frames
            // as the box checks.
            peak = std::max(peak, At(SlotPath(c.slot) + "/Text").rect.WorldScale().x);
            head->Frame();
        }
        // Guards against a pass for the wrong reason: texts that hardly swell would stay inside
        // anyway. The pop must also be over within the 30 frames.
        EXPECT_GT(peak, 1.04f);
        EXPECT_FALSE(At(SlotPath(c.slot) + "/Text").Get<eng::Jolt>()->IsPlaying());
    }
}

// A watched ad's reward: its card names the prop, shows its icon, rises from
// the slot and goes by itself.
TEST_F(Shop, AWatchedAdsRewardRisesFromItsSlotAndGoesByItself) {
    Open();
    Video(1);
    // Fetched before the callback, so the same Caption object is seen quiet, then showing, then
    // quiet again.
    const game::Caption& reward = *At("Canvas/Panel_Top/Reward").Get<game::Caption>();
    EXPECT_FALSE(reward.IsShowing());
    Callback();
    EXPECT_EQ(Label(1), "拥有:1");
    EXPECT_TRUE(At(SlotPath(1) + "/Text").Get<eng::Jolt>()->IsPlaying());
    ASSERT_TRUE(reward.IsShowing());
    EXPECT_EQ(reward.Words(), "你得到了 手电筒 ×1");
    EXPECT_EQ(At("Canvas/Panel_Top/Reward/Image/Icon").Get<eng::Image>()->sprite, "prop_flashlight");
    const eng::Vec2 slot = At(SlotPath(1)).rect.WorldPosition();
    head->Frames(30);
    // A smaller y is higher on the canvas, so this means that the card has risen above the slot's
    // centre.
    EXPECT_LT(reward.object().rect.WorldPosition().y, slot.y);
    // The 5 limits the wait, so a card that never goes fails the test instead of holding it up.
    ASSERT_TRUE(head->RunUntil([&reward] { return !reward.IsShowing(); }, 5));
    EXPECT_FALSE(At("Canvas/Panel_Top/Reward").IsShownItself());
    // A callback with no ad asked for brings nothing and shows nothing.
    Callback();
    EXPECT_FALSE(reward.IsShowing());
}

TEST_F(Shop, EverySlotGetsItsIconAndVideoButtonAfterItsLabel) {
    Open();
    // Indexed by slot, not by prop number: the knife stands third here although it is prop 4.
    const std::vector<std::string> icons{"prop_scissors", "prop_flashlight", "prop_knife",
                                         "prop_radio",    "prop_candy",      "prop_card"};
    for (int s = 0; s < 6; ++s) {
        eng::Object& slot = At(SlotPath(s));
        // Exactly three children, read by index below because their order is what is being
        // checked.
        ASSERT_EQ(slot.ChildCount(), 3);
        EXPECT_EQ(slot.GetChild(0)->name, "Text");
        EXPECT_EQ(slot.GetChild(1)->name, "Image_Prop");
        EXPECT_EQ(slot.GetChild(1)->Get<eng::Image>()->sprite, icons[s]);
        EXPECT_EQ(slot.GetChild(2)->name, "Button_Video");
    }
    EXPECT_EQ(PointsLine(), "积分：0");
}

}  // namespace
