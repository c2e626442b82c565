#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

// On every food image: a press picks the food up, or feeds it at once in
// the boss phase.
class DragFood : public eng::Component, public eng::PressTaker {
public:
    void Setup() override;
    void OnPress(const eng::PointerEvent& eventData) override;

private:
    eng::Ref<eng::Image> m_Img;
};

}  // namespace game
