#include "game/props/DiscTip.h"

#include <string>

#include "engine/assets/Fields.h"
#include "engine/core/Object.h"
#include "game/screens/StartUI.h"

namespace game {

void DiscTip::OnHoverStart(const eng::PointerEvent&) {
    const int i = object().SiblingIndex();
    StartUI::tip->FindBelow<eng::Text>(true)->text = "价格:" + std::to_string(StartUI::shop_Price[i]);
    StartUI::tip->SetActive(true);
    StartUI::Instance->tipSlot = &object();
    StartUI::Instance->PlaceTipCard();
    StartUI::Instance->ShowText(true);
    object().GetChild(1)->rect.scale = {smill.x, smill.y};
    object().Get<eng::Image>()->sprite = StartUI::Instance->prop_bgs[1];
}

void DiscTip::OnHoverEnd(const eng::PointerEvent&) {
    object().GetChild(1)->rect.scale = {1, 1};
    object().Get<eng::Image>()->sprite = StartUI::Instance->prop_bgs[0];
    StartUI::tip->SetActive(false);
    if (StartUI::Instance->tipSlot.get() == &object()) StartUI::Instance->tipSlot = nullptr;
    // The counts stay shown: they are on the slots all the time.
}

void DiscTip::Register(eng::Fields<DiscTip>& f) { f.Add("smill", &DiscTip::smill); }

}  // namespace game
