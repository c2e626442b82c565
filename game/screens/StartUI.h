#pragma once
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/base/RunPart.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"
#include "game/props/Shop.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

class Global;

class StartUI;

// StartUI's statics as a fresh launch has them: a part of the run state.
struct StartUIStatics {
    StartUI* Instance = nullptr;
};

// The start screen: makes the three objects that live for the whole run,
// wires the main and shop panels, runs the loading sequence, and holds the
// shop (game/props/Shop.h), which it hands the scene's art for it.
class StartUI : public eng::Component {
public:
    eng::Ref<eng::Object> Panel_Shop;
    std::vector<std::string> prop_bgs;
    std::vector<std::string> props;
    eng::Template prop;
    static inline eng::RunField<StartUIStatics, StartUI*, &StartUIStatics::Instance> Instance;
    eng::Ref<eng::Object> panel;
    eng::Ref<Global> global;
    eng::Ref<eng::Button> enter_Button;
    eng::Template video;
    Shop shop;

    void Setup() override;
    void TextsChanged() override { shop.SayTexts(); }
    void Start() override;
    void Update() override;
    // The tip follows the pointer; Escape asks to quit: input only.
    double UpdateDue() const override { return eng::Due::kOnInput; }
    void OnDestroy() override;

    void InitGameOver();
    void InitGlobal();
    void InitUI();
    // Wait 2 s, then load the scene with scene number `num`.
    eng::Sequence Load(int num);
    // Arms the restart route when an ending number is stored.
    void ReStart();

    // The shop, with the scene's art for it.
    void ShopInit();

    static void Register(eng::Fields<StartUI>& f);

private:
    // Taken from the level-passed panel's ask at set-up (game/state/NextLevel.h).
    bool goStraightOn_ = false;
};

}  // namespace game
