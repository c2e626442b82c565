#include "game/props/PriceTip.h"

#include <algorithm>

namespace game {

bool CanvasBox::Overlaps(const CanvasBox& o) const {
    const eng::Vec2 hi = Max(), ohi = o.Max();
    return min.x < ohi.x && o.min.x < hi.x && min.y < ohi.y && o.min.y < hi.y;
}

bool CanvasBox::Inside(const CanvasBox& o) const {
    const eng::Vec2 hi = Max(), ohi = o.Max();
    return min.x >= o.min.x && min.y >= o.min.y && hi.x <= ohi.x && hi.y <= ohi.y;
}

CanvasBox PriceTipCard(const CanvasBox& slot, eng::Vec2 pointer, eng::Vec2 card, eng::Vec2 canvas) {
    // Across: under the pointer, within the slot (a card wider than the slot
    // stays centred on it), then within the canvas.
    float x = pointer.x - card.x / 2;
    x = card.x <= slot.size.x ? std::clamp(x, slot.min.x, slot.Max().x - card.x) : slot.Centre().x - card.x / 2;
    x = std::clamp(x, 0.0f, std::max(0.0f, canvas.x - card.x));
    // Down: its foot on the slot's top edge; at the canvas's top it stays inside.
    const float y = std::clamp(slot.min.y - card.y, 0.0f, std::max(0.0f, canvas.y - card.y));
    return {{x, y}, card};
}

}  // namespace game
