#include "game/props/Shop.h"

#include "engine/assets/TextCatalogue.h"

#include <array>
#include <string>
#include <utility>

#include "engine/anim/Jolt.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/ui/PointerRouter.h"
#include "game/effects/Caption.h"
#include "game/host/ADSS.h"
#include "game/props/DiscTip.h"
#include "game/props/PriceTip.h"
#include "game/state/Global.h"

namespace game {

using eng::Button;
using eng::Image;
using eng::Object;
using eng::Text;

namespace {
// The props by prop index, as a publisher reading the log knows them.
constexpr std::array<const char*, 6> kPropNames{"scissors", "flashlight", "radio", "candy", "knife", "card"};
// The props by prop index, as the player knows them.
constexpr std::array<const char*, 6> kPropLabels{"prop.scissors", "prop.flashlight", "prop.radio", "prop.candy", "prop.knife", "prop.card"};
// The card's tip: it has no price, and says so.
constexpr const char* kCardTip = "shop.card_not_sold";
}  // namespace

Shop::~Shop() {
    if (ADSS::Instance) ADSS::Instance->onReward = nullptr;
}

void Shop::ShopInit(Object& Panel_Shop, ShopArt shopArt) {
    art = std::move(shopArt);
    shopPart = &Panel_Shop.FindOrThrow("Shop");
    for (int i = 0; i < shopPart->ChildCount(); ++i) {
        Object* slot = shopPart->GetChild(i);
        slot->Get<Image>()->sprite = art.prop_bgs[0];

        Object* icon = eng::Clone(art.prop, slot);
        icon->name = art.prop.name;
        icon->rect.pos = {0, 0};
        icon->rect.scale = {1, 1};
        icon->rect.rotation = 0;
        icon->Get<Image>()->sprite = art.props[size_t(i)];

        slot->Get<Button>()->onClick.AddHandler([this] { ButtonBuyOnClick(); });
        slot->Add<DiscTip>()->onHover = [this](DiscTip& over, bool on) { HoverSlot(over, on); };
        // The count and the price stay on the slot: a phone has no hover to ask with.

        Object* videoButton = eng::Clone(art.video, slot);
        videoButton->name = art.video.name;
        videoButton->rect.pos = {0, -4};
        videoButton->rect.scale = {1, 1};
        videoButton->rect.rotation = 0;
        videoButton->Get<Button>()->onClick.AddHandler([this] { VideoButtonOnClick(); });
    }
    points_Text = Panel_Shop.FindOrThrow("Points").FindBelow<Text>(true);
    SayTexts();
    if (ADSS::Instance) ADSS::Instance->onReward = [this] { return VideoBuy(); };
}

void Shop::ButtonBuyOnClick() {
    Object& slot = *eng::PointerRouter::Selected();
    const int i = slot.SiblingIndex();
    if (const std::string why = RefusalOf(i, true); !why.empty()) {
        Refuse(slot, why);
        return;
    }
    eng::Audio::Play("purchase");
    Global::ReducePointsAll(shop_Price[size_t(i)]);
    // Stored with the purchase, so quitting right after cannot give the points back.
    Global::SavePoints();
    UpdatePointsUI();
    Global::AddPropsCount(i);
    UpdatePropsCount();
    // The count and the price swell inside their slot.
    eng::PlayJolt(slot.FindOrThrow("Text"), eng::Jolt::Kind::Pop, &slot);
    eng::PlayJolt(points_Text->object(), eng::Jolt::Kind::Pop);
    ShowReward(i);
}

void Shop::VideoButtonOnClick() {
    Object& slot = *eng::PointerRouter::Selected()->Parent();
    const int i = slot.SiblingIndex();
    if (const std::string why = RefusalOf(i, false); !why.empty()) {
        Refuse(slot, why);
        return;
    }
    buyIndex = i;
    ADSS::Instance->ShowPropAD(std::string("the ") + kPropNames[size_t(Global::SwitchCount(i))] + " (shop slot " +
                               std::to_string(i) + ")");
}

bool Shop::VideoBuy() {
    if (buyIndex == -1) return false;
    eng::Audio::Play("purchase");
    UpdatePointsUI();
    Global::AddPropsCount(buyIndex);
    UpdatePropsCount();
    Object& slot = *shopPart->GetChild(buyIndex);
    eng::PlayJolt(slot.FindOrThrow("Text"), eng::Jolt::Kind::Pop, &slot);
    ShowReward(buyIndex);
    buyIndex = -1;
    return true;
}

// The card first (it is never sold), then a full count, then the points.
std::string Shop::RefusalOf(int i, bool withPoints) const {
    if (i == 5) return eng::TextCatalogue::Say("shop.card_cannot_buy");
    if (isMax(Global::SwitchCount(i))) return eng::TextCatalogue::Say("shop.full");
    if (withPoints && Global::GetPointsAll() < shop_Price[size_t(i)]) return eng::TextCatalogue::Say("shop.no_points");
    return "";
}

void Shop::Refuse(Object& slot, const std::string& why) {
    eng::PlayJolt(slot, eng::Jolt::Kind::Shake);
    eng::Audio::Play("refused");
    if (refusal) refusal->Show(why, slot.rect.WorldPosition());
}

void Shop::ShowReward(int i) {
    if (!reward) return;
    Object& slot = *shopPart->GetChild(i);
    if (Object* icon = reward->object().Find("Image/Icon")) icon->Get<Image>()->sprite = art.props[size_t(i)];
    reward->Show(eng::TextCatalogue::Say("shop.got", {eng::TextCatalogue::Say(kPropLabels[size_t(Global::SwitchCount(i))])}),
                 slot.rect.WorldPosition());
}

void Shop::SayTexts() {
    if (!shopPart) return;
    for (int i = 0; i < shopPart->ChildCount(); ++i)
        shopPart->GetChild(i)->FindOrThrow("Text/Price").Get<Text>()->text =
            i == 5 ? "" : eng::TextCatalogue::Say("shop.price", {std::to_string(shop_Price[size_t(i)])});
    UpdatePointsUI();
    UpdatePropsCount();
}

void Shop::UpdatePointsUI() { points_Text->text = eng::TextCatalogue::Say("shop.points", {std::to_string(Global::GetPointsAll())}); }

void Shop::UpdatePropsCount() {
    for (int i = 0; i < shopPart->ChildCount(); ++i) {
        const int32_t p = Global::SwitchCount(i);
        std::string label = eng::TextCatalogue::Say("shop.owned", {std::to_string((*Global::propsCount)[size_t(p)])});
        if (isMax(p)) label += " Max";
        shopPart->GetChild(i)->FindOrThrow("Text").Get<Text>()->text = label;
    }
}

// At or past the top: an ad asked for before the count reached 9 may still
// bring it to 10, and nothing may go further.
bool Shop::isMax(int32_t count) const { return (*Global::propsCount)[size_t(count)] >= (count == 5 ? 1 : 9); }

void Shop::ShowText(bool isShow) {
    for (int i = 0; i < shopPart->ChildCount(); ++i) shopPart->GetChild(i)->FindOrThrow("Text").SetShown(isShow);
}

void Shop::FollowPointer() {
    if (!tip || !tip->IsShown()) return;
    tip->rect.SetWorldPosition(eng::Input::Pointer());
    PlaceTipCard();
}

void Shop::PlaceTipCard() {
    if (!tipSlot || !tip || tip->ChildCount() == 0) return;
    Object& card = *tip->GetChild(0);
    auto box = [](const eng::Rect& r) {
        const eng::Vec2 scale = r.WorldScale(), size{r.Size().x * scale.x, r.Size().y * scale.y};
        return CanvasBox{r.WorldPosition() - size * 0.5f, size};
    };
    const CanvasBox placed = PriceTipCard(box(tipSlot->rect), eng::Input::Pointer(), box(card.rect).size,
                                          eng::App::Current().Config().canvas);
    card.rect.SetWorldPosition(placed.Centre());
}

// Over a slot: the tip with its price, every slot's count and a shrunk icon.
void Shop::HoverSlot(DiscTip& over, bool on) {
    Object& slot = over.object();
    if (on) {
        const int i = slot.SiblingIndex();
        tip->FindBelow<Text>(true)->text = i == 5 ? eng::TextCatalogue::Say(kCardTip) : eng::TextCatalogue::Say("shop.tip_price", {std::to_string(shop_Price[size_t(i)])});
        tip->SetShown(true);
        tipSlot = &slot;
        PlaceTipCard();
        ShowText(true);
        slot.GetChild(1)->rect.scale = {over.smill.x, over.smill.y};
        slot.Get<Image>()->sprite = art.prop_bgs[1];
        return;
    }
    slot.GetChild(1)->rect.scale = {1, 1};
    slot.Get<Image>()->sprite = art.prop_bgs[0];
    tip->SetShown(false);
    if (tipSlot.get() == &slot) tipSlot = nullptr;
    // The counts stay shown: they are on the slots all the time.
}

}  // namespace game
