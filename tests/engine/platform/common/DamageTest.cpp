/*
 * Compares two draw lists and checks which boxes must be painted again. Small helpers build items
 * and changed copies of them, and DamagedBoxes turns each pair of lists into boxes. Bounds come
 * from RectBounds unless the caller passes a function of its own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/common/Damage.h"

namespace eng {
namespace {

// The center is the middle of the rect: center {10, 10} with size {10, 10} covers the box {5, 5,
// 15, 15}.
DrawItem Item(const std::string& sprite, Vec2 center, Vec2 size = {10, 10}) {
    DrawItem d;
    d.sprite = sprite;
    d.center = center;
    d.size = size;
    return d;
}

// Takes the item by value, so the original stays usable in the "before" list.
DrawItem Moved(DrawItem d, Vec2 to) {
    d.center = to;
    return d;
}

DrawItem Typed(DrawItem d, const std::string& text) {
    d.kind = DrawItem::Kind::Text;
    d.text = text;
    return d;
}

TEST(Damage, BoxesOfWhatChangedBetweenTwoLists) {
    const DrawItem back = Item("back", {50, 50}, {100, 100});
    const DrawItem a = Item("a", {10, 10}), b = Item("b", {80, 80}), c = Item("c", {40, 80});
    const DrawItem label = Typed(Item("", {50, 20}, {40, 10}), "hi");
    struct Case {
        const char* what;
        std::vector<DrawItem> before, after;
        std::vector<Box> boxes;
    };
    // Boxes read left, top, right, bottom. In the merging row, a covers {5, 5, 15, 15} before and
    // {9, 5, 19, 15} after; these overlap, so one box {5, 5, 19, 15} comes back. Item c covers
    // {35, 75, 45, 85}, which is expected only where c itself is removed.
    const std::vector<Case> cases = {
        {"the same list", {back, a, b}, {back, a, b}, {}},
        {"both empty", {}, {}, {}},
        {"one item moves: where it was and where it is", {back, a, b}, {back, Moved(a, {30, 10}), b},
         {{5, 5, 15, 15}, {25, 5, 35, 15}}},
        {"a move onto its own place merges", {back, a}, {back, Moved(a, {14, 10})}, {{5, 5, 19, 15}}},
        {"a typed character: the text's rect", {back, label}, {back, Typed(label, "hi!")}, {{30, 15, 70, 25}}},
        {"two far apart changes stay two boxes", {back, a, c, b},
         {back, Moved(a, {12, 10}), c, Moved(b, {82, 80})}, {{5, 5, 17, 15}, {75, 75, 87, 85}}},
        {"an item added on top", {back, a}, {back, a, b}, {{75, 75, 85, 85}}},
        {"an item taken out of the middle", {back, a, c, b}, {back, a, b}, {{35, 75, 45, 85}}},
        {"one added and one changed in between: all of the run between the unchanged ends",
         {back, a, c}, {back, Moved(a, {30, 10}), b, c}, {{5, 5, 15, 15}, {25, 5, 35, 15}, {75, 75, 85, 85}}},
        {"a change at the bottom covers everything above it", {back, a}, {Item("other", {50, 50}, {100, 100}), a},
         {{0, 0, 100, 100}}},
        {"everything gone", {a, b}, {}, {{5, 5, 15, 15}, {75, 75, 85, 85}}},
        {"an empty rect adds nothing", {back}, {back, Item("dot", {3, 3}, {0, 0})}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto boxes = DamagedBoxes(c.before, c.after);
        EXPECT_EQ(boxes, c.boxes);
        // Overlapping boxes must have been merged, so no two in a result may share an area.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].Overlaps(boxes[j]));
    }
}

TEST(Damage, ATurnedRectCoversItsCorners) {
    DrawItem d = Item("r", {0, 0}, {20, 10});
    // A quarter turn swaps the sides: 20 x 10 becomes 10 x 20, so x runs from -5 to 5 and y from
    // -10 to 10.
    d.rotation = 90;
    const Box b = RectBounds(d);
    EXPECT_NEAR(b.left, -5, 1e-4);
    EXPECT_NEAR(b.right, 5, 1e-4);
    EXPECT_NEAR(b.top, -10, 1e-4);
    EXPECT_NEAR(b.bottom, 10, 1e-4);
    d.rotation = 45;
    const Box e = RectBounds(d);
    // At 45 degrees the half sides 10 and 5 add up along x: (10 + 5) * 0.7071 is about 10.61.
    EXPECT_NEAR(e.right, 15 * 0.70710678f, 1e-3);
}

TEST(Damage, BoundsComeFromTheFrontEndWhenItKnowsBetter) {
    // A text drawn taller than its rect: the front end's box counts.
    const DrawItem label = Typed(Item("", {50, 20}, {40, 10}), "one");
    // Extends text downwards only: the rect {30, 15, 70, 25} becomes {30, 15, 70, 55}.
    auto drawn = [](const DrawItem& d) {
        Box b = RectBounds(d);
        if (d.kind == DrawItem::Kind::Text) b.bottom += 30;
        return b;
    };
    EXPECT_EQ(DamagedBoxes({label}, {Typed(label, "two")}, drawn), (std::vector<Box>{{30, 15, 70, 55}}));
}

}  // namespace
}  // namespace eng
