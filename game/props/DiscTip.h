#pragma once
#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace eng {
template <class T>
class Fields;
}

namespace game {

// Hover on a shop slot: the price tip, every slot's count and a shrunk icon
// (by `smill`). The shop that makes the slot answers the hover.
class DiscTip : public eng::Component, public eng::HoverTaker {
public:
    eng::Vec3 smill{0.8f, 0.8f, 0.8f};
    // The shop's answer: the pointer came onto this slot (true) or left it.
    std::function<void(DiscTip& slot, bool over)> onHover;

    void OnHoverStart(const eng::PointerEvent& eventData) override;
    void OnHoverEnd(const eng::PointerEvent& eventData) override;

    static void Register(eng::Fields<DiscTip>& f);
};

}  // namespace game
