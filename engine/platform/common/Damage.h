#pragma once
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

// An axis-aligned box, left/top inclusive, right/bottom exclusive.
struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool Overlaps(const Box& o) const {
        return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    Box Union(const Box& o) const;
    bool operator==(const Box&) const = default;
};

// The box an item's rect covers on the canvas, turned with it.
Box RectBounds(const DrawItem& d);
// The box a rect of `size` about `center`, turned by `rotation` degrees, covers.
Box TurnedBounds(Vec2 center, Vec2 size, float rotation);

// Where two pictures differ: the boxes (as `bounds` gives them) of every
// item that is not the same in both lists, taken from both lists, merged
// until no two overlap. Redrawing every item of `after` inside those boxes
// over the picture of `before` gives the picture of `after`:
// - an unchanged run at either end is left out;
// - between them, when both lists hold as many items, only the places whose
//   items differ count (the rest are drawn in the same order over the same
//   pixels); otherwise every item there counts.
std::vector<Box> DamagedBoxes(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                              const std::function<Box(const DrawItem&)>& bounds = RectBounds);

}  // namespace eng
