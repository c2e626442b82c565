#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class Caption;
class DiscTip;

// What the start scene authors for the shop (fields of the start screen's
// component, which hands them over).
struct ShopArt {
    // Slot backgrounds: [0] normal, [1] under the pointer.
    std::vector<std::string> prop_bgs;
    // The icon of each slot.
    std::vector<std::string> props;
    // The icon's object and the video button, made once on every slot.
    eng::Template prop;
    eng::Template video;
};

// The shop of the start screen: six slots with their counts and prices, the
// price tip, and the two ways to buy (points, or a watched rewarded ad). The
// start screen holds it; it lives as long as the start screen does.
class Shop {
public:
    // Prices by shop slot index; the card (slot 5) is shown, never sold.
    static constexpr std::array<int32_t, 6> shop_Price{20, 40, 500, 50, 100, 999};

    ShopArt art;
    eng::Ref<eng::Object> shopPart;
    eng::Ref<eng::Text> points_Text;
    // The price tip on the top panel; it follows the pointer while shown.
    eng::Ref<eng::Object> tip;
    // The pending ad purchase: the shop slot whose ad was asked for, or -1.
    int buyIndex = -1;
    // The shop slot whose price the tip shows (set while the pointer is over it).
    eng::Ref<eng::Object> tipSlot;
    // On the top panel with the tip: the short reason a slot refuses a buy,
    // and the card that rises from a slot with what a buy or an ad brought.
    eng::Ref<Caption> refusal;
    eng::Ref<Caption> reward;

    Shop() = default;
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;
    // A reward that comes after the shop is gone goes nowhere.
    ~Shop();

    // Set the slots of "Panel_Shop" up (`tip` already set) and take the
    // rewarded-ad hook of ADSS.
    void ShopInit(eng::Object& Panel_Shop, ShopArt shopArt);
    void ButtonBuyOnClick();
    void VideoButtonOnClick();
    // Grants the ad purchase waiting, if one is; true when it did.
    bool VideoBuy();
    // Write the shop's labels again in the language shown.
    void SayTexts();
    void UpdatePointsUI();
    void UpdatePropsCount();
    // `count` is a prop index.
    bool isMax(int32_t count) const;
    void ShowText(bool isShow);
    // The start screen's per-frame step: a shown tip stays under the pointer.
    void FollowPointer();
    // Stand the tip's card on `tipSlot` (PriceTipCard), under the pointer across.
    void PlaceTipCard();

    // Why shop slot `i` cannot be bought now with points (`withPoints`) or an
    // ad; empty when it can.
    std::string RefusalOf(int i, bool withPoints) const;

private:
    // The pointer came onto (`over`) or left the slot `slot`.
    void HoverSlot(DiscTip& slot, bool over);
    // The slot refuses: it shakes and says why.
    void Refuse(eng::Object& slot, const std::string& why);
    // Shop slot `i` has just been bought: its card rises with the prop's name.
    void ShowReward(int i);
};

}  // namespace game
