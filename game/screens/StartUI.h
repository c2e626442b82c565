#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

class Global;

class StartUI;

// StartUI's statics as a fresh launch has them. A new run starts from a fresh
// set (StartUI::ResetStatics), so none can be left over.
struct StartUIStatics {
    eng::Ref<eng::Object> shopPart;
    std::array<int32_t, 6> shop_Price{20, 40, 500, 50, 100, 999};
    eng::Ref<eng::Text> points_Text;
    eng::Ref<eng::Object> tip;
    StartUI* Instance = nullptr;
};

// The start screen: makes the three objects that live for the whole run,
// wires the main and shop panels, runs the loading sequence, and builds and
// runs the shop (the shop half lives in game/props/Shop.cpp).
class StartUI : public eng::Component {
    static inline StartUIStatics run_;

public:
    eng::Ref<eng::Object> Panel_Shop;
    static inline eng::Ref<eng::Object>& shopPart = run_.shopPart;
    static inline std::array<int32_t, 6>& shop_Price = run_.shop_Price;
    static inline eng::Ref<eng::Text>& points_Text = run_.points_Text;
    static inline eng::Ref<eng::Object>& tip = run_.tip;
    std::vector<std::string> prop_bgs;
    std::vector<std::string> props;
    eng::Template prop;
    static inline StartUI*& Instance = run_.Instance;
    eng::Ref<eng::Object> panel;
    eng::Ref<Global> global;
    eng::Ref<eng::Button> enter_Button;
    eng::Template video;
    int buyIndex = -1;
    // The shop slot whose price the tip shows (set by its DiscTip on hover).
    eng::Ref<eng::Object> tipSlot;

    void Setup() override;
    void Start() override;
    void Update() override;
    // The tip follows the pointer; Escape asks to quit: input only.
    double UpdateDue() const override { return eng::Due::kOnInput; }
    void OnDestroy() override;

    void InitGameOver();
    void InitGlobal();
    void InitUI();
    // Wait 2 s, then load the scene with build index `num`.
    eng::Sequence Load(int num);
    // Arms the restart route when an ending number is stored.
    void ReStart();

    // The shop.
    void ShopInit();
    void ButtonBuyOnClick();
    void VideoButtonOnClick();
    void VideoBuy();
    void UpdatePointsUI();
    void UpdatePropsCount();
    // `count` is a prop index.
    bool isMax(int32_t count) const;
    void ShowText(bool isShow);
    // Stand the tip's card on `tipSlot` (PriceTipCard), under the pointer across.
    void PlaceTipCard();

    static void Register(eng::Fields<StartUI>& f);
    static void ResetStatics() { run_ = {}; }
};

}  // namespace game
