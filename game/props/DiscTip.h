#pragma once
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// Hover on a shop slot: the price tip, every slot's count and a shrunk icon.
class DiscTip : public eng::Component, public eng::HoverTaker {
public:
    eng::Vec3 smill{0.8f, 0.8f, 0.8f};

    void OnHoverStart(const eng::PointerEvent& eventData) override;
    void OnHoverEnd(const eng::PointerEvent& eventData) override;

    static void Register(eng::Fields<DiscTip>& f);
};

}  // namespace game
