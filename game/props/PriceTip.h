#pragma once
#include "engine/base/Math.h"

namespace game {

// A box in canvas pixels: its top-left corner and its size.
struct CanvasBox {
    eng::Vec2 min, size;
    eng::Vec2 Max() const { return min + size; }
    eng::Vec2 Centre() const { return min + size * 0.5f; }
    bool Overlaps(const CanvasBox& o) const;
    bool Inside(const CanvasBox& o) const;
};

// Where the price tip's card (`card` big) goes while the pointer is over the
// shop slot `slot`: standing on the slot's top edge, so it covers neither the
// slot's own count and price (along its top) nor those of the slot below
// (which a card hanging from the pointer would), centred across on the pointer
// but kept over the slot and inside the canvas. Returns the card's box.
CanvasBox PriceTipCard(const CanvasBox& slot, eng::Vec2 pointer, eng::Vec2 card, eng::Vec2 canvas);

}  // namespace game
