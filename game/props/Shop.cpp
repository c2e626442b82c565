// The shop half of the start screen: slots, prices and the two ways to buy.
#include "engine/anim/Jolt.h"
#include "engine/assets/Template.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/base/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/host/ADSS.h"
#include "game/props/DiscTip.h"
#include "game/props/PriceTip.h"
#include "game/screens/StartUI.h"
#include "game/state/Global.h"

namespace game {

using eng::Button;
using eng::Image;
using eng::Object;
using eng::Text;

void StartUI::ShopInit() {
    shopPart = &Panel_Shop->FindOrThrow("Shop");
    for (int i = 0; i < shopPart->ChildCount(); ++i) {
        Object* slot = shopPart->GetChild(i);
        slot->Get<Image>()->sprite = prop_bgs[0];

        Object* icon = eng::Clone(prop, slot);
        icon->name = prop.name;
        icon->rect.pos = {0, 0};
        icon->rect.scale = {1, 1};
        icon->rect.rotation = 0;
        icon->Get<Image>()->sprite = props[i];

        slot->Get<Button>()->onClick.AddListener([this] { ButtonBuyOnClick(); });
        slot->Add<DiscTip>();
        // The count and the price stay on the slot: a phone has no hover to ask with.
        slot->FindOrThrow("Text/Price").Get<Text>()->text = i == 5 ? "" : std::to_string(shop_Price[i]) + "积分";

        Object* videoButton = eng::Clone(video, slot);
        videoButton->name = video.name;
        videoButton->rect.pos = {0, -4};
        videoButton->rect.scale = {1, 1};
        videoButton->rect.rotation = 0;
        videoButton->Get<Button>()->onClick.AddListener([this] { VideoButtonOnClick(); });
    }
    points_Text = Panel_Shop->FindOrThrow("Points").FindBelow<Text>(true);
    UpdatePointsUI();
    UpdatePropsCount();
}

void StartUI::ButtonBuyOnClick() {
    Object& slot = *eng::EventSystem::Selected();
    const int i = slot.SiblingIndex();
    if (Global::GetPointsAll() < shop_Price[i] || i == 5 || isMax(Global::SwitchCount(i))) {
        eng::PlayJolt(slot, eng::Jolt::Kind::Shake);
        eng::Audio::Play("refused");
        return;
    }
    eng::Audio::Play("purchase");
    Global::ReducePointsAll(shop_Price[i]);
    // Stored with the purchase, so quitting right after cannot give the points back.
    Global::SavePoints();
    UpdatePointsUI();
    Global::AddPropsCount(i);
    UpdatePropsCount();
    eng::PlayJolt(slot.FindOrThrow("Text"), eng::Jolt::Kind::Pop);
    eng::PlayJolt(points_Text->object(), eng::Jolt::Kind::Pop);
}

void StartUI::VideoButtonOnClick() {
    Object& slot = *eng::EventSystem::Selected()->Parent();
    const int i = slot.SiblingIndex();
    if (i == 5 || isMax(Global::SwitchCount(i))) {
        eng::PlayJolt(slot, eng::Jolt::Kind::Shake);
        eng::Audio::Play("refused");
        return;
    }
    buyIndex = i;
    ADSS::Instance->ShowPropAD(i);
}

void StartUI::VideoBuy() {
    if (buyIndex == -1) return;
    eng::Audio::Play("purchase");
    UpdatePointsUI();
    Global::AddPropsCount(buyIndex);
    UpdatePropsCount();
    eng::PlayJolt(shopPart->GetChild(buyIndex)->FindOrThrow("Text"), eng::Jolt::Kind::Pop);
    buyIndex = -1;
}

void StartUI::UpdatePointsUI() { points_Text->text = "积分：" + std::to_string(Global::GetPointsAll()); }

void StartUI::UpdatePropsCount() {
    for (int i = 0; i < shopPart->ChildCount(); ++i) {
        const int32_t p = Global::SwitchCount(i);
        std::string label = "拥有:" + std::to_string((*Global::propsCount)[p]);
        if (isMax(p)) label += " Max";
        shopPart->GetChild(i)->FindOrThrow("Text").Get<Text>()->text = label;
    }
}

// At or past the top: an ad asked for before the count reached 9 may still
// bring it to 10, and nothing may go further.
bool StartUI::isMax(int32_t count) const { return (*Global::propsCount)[count] >= (count == 5 ? 1 : 9); }

void StartUI::PlaceTipCard() {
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

void StartUI::ShowText(bool isShow) {
    for (int i = 0; i < shopPart->ChildCount(); ++i) shopPart->GetChild(i)->FindOrThrow("Text").SetActive(isShow);
}

}  // namespace game
