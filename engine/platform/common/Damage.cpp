/*
 * Finds the parts of the canvas to redraw when one draw list replaces another. DamagedBoxes trims
 * the equal items off both ends of the lists, turns the differing rest into boxes through
 * `bounds`, then merges boxes that overlap. By default the boxes come from RectBounds, which hands
 * an item's rect to TurnedBounds. Nothing is kept between calls.
 */
#include "engine/platform/common/Damage.h"

#include <algorithm>
#include <cmath>

namespace eng {

Box Box::Union(const Box& o) const {
    // An empty box must not stretch the result with its coordinates, so the other box is returned
    // as it is.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

Box RectBounds(const DrawItem& d) { return TurnedBounds(d.center, d.size, d.rotation); }

Box TurnedBounds(Vec2 center, Vec2 size, float rotation) {
    const float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
    if (rotation == 0) return {center.x - hw, center.y - hh, center.x + hw, center.y + hh};
    const float rad = rotation * 3.14159265358979f / 180.0f;
    const float c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    // Half extents of the turned rect: 100 x 20 at 90 degrees gives ex about 10 and ey about 50.
    const float ex = hw * c + hh * s, ey = hw * s + hh * c;
    return {center.x - ex, center.y - ey, center.x + ex, center.y + ey};
}

std::vector<Box> DamagedBoxes(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                              const std::function<Box(const DrawItem&)>& bounds) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    // The tail stops short of the head, so no item falls in both: for lists A A and A, head is 1,
    // tail 0, and the second A counts as damage.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const size_t endBefore = before.size() - tail, endAfter = after.size() - tail;
    std::vector<Box> boxes;
    auto add = [&](const DrawItem& d) {
        if (Box b = bounds(d); !b.Empty()) boxes.push_back(b);
    };
    if (endBefore - head == endAfter - head) {
        for (size_t i = head; i < endBefore; ++i)
            if (!(before[i] == after[i])) {
                add(before[i]);
                add(after[i]);
            }
    } else {
        for (size_t i = head; i < endBefore; ++i) add(before[i]);
        for (size_t i = head; i < endAfter; ++i) add(after[i]);
    }
    // Merge until no two overlap.
    for (bool merged = true; merged;) {
        // A grown box may now reach one already passed over, so each merge starts the scan again.
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].Overlaps(boxes[j])) {
                    boxes[i] = boxes[i].Union(boxes[j]);
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                    break;
                }
    }
    return boxes;
}

}  // namespace eng
