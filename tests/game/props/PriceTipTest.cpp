/*
 * Checks the shop tip's geometry with plain numbers and no running app: where PriceTipCard puts a
 * card for a given slot and pointer, and when two CanvasBoxes overlap. A box is its top-left
 * corner and its size, with y growing downward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/props/PriceTip.h"

namespace {

using game::CanvasBox;
using game::PriceTipCard;

TEST(PriceTipCard, StandsOnTheSlotUnderThePointerWithinTheSlotAndTheCanvas) {
    const eng::Vec2 canvas{1080, 1920}, card{300, 104};
    const CanvasBox slot{{100, 600}, {400, 320}};
    struct Case {
        const char* name;
        CanvasBox slot;
        eng::Vec2 pointer;
        eng::Vec2 card;
        eng::Vec2 wantMin;  // the card's top-left corner
    };
    // Across, the card is centred on the pointer, then kept over the slot, and the canvas has the
    // last word. Pointer 300 less half of 300 gives 150; pointer 110 gives -40, raised to the
    // slot's edge at 100; for the slot at 900 the canvas limits it to 1080 - 300 = 780. Down, the
    // slot's top less the card's height gives 600 - 104 = 496.
    const std::vector<Case> cases{
        {"under the pointer across, its foot on the slot's top", slot, {300, 800}, card, {150, 496}},
        {"the pointer anywhere down the slot changes nothing", slot, {300, 605}, card, {150, 496}},
        {"near the slot's left edge: kept over the slot", slot, {110, 700}, card, {100, 496}},
        {"near the slot's right edge: kept over the slot", slot, {495, 700}, card, {200, 496}},
        {"a card wider than its slot: centred on it", slot, {110, 700}, {500, 104}, {50, 496}},
        {"a slot at the canvas's top: the card stays inside", {{100, 40}, {400, 320}}, {300, 100}, card, {150, 0}},
        {"a slot past the canvas's right edge: the card stays inside", {{900, 600}, {400, 320}}, {1000, 700}, card,
         {780, 496}},
        {"a slot past the canvas's left edge", {{-200, 600}, {400, 320}}, {-100, 700}, card, {0, 496}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasBox got = PriceTipCard(c.slot, c.pointer, c.card, canvas);
        EXPECT_FLOAT_EQ(got.min.x, c.wantMin.x);
        EXPECT_FLOAT_EQ(got.min.y, c.wantMin.y);
        EXPECT_EQ(got.size, c.card);
        EXPECT_TRUE(got.Inside({{0, 0}, canvas}));
    }
}

TEST(CanvasBox, OverlapsOnlyWhenTheInsidesMeet) {
    const CanvasBox a{{0, 0}, {10, 10}};
    struct Case {
        CanvasBox b;
        bool overlaps;
    };
    // Touching edges do not count: a box starting at x = 10 misses a, while one from -5 with size
    // 6 reaches 1 and overlaps.
    const std::vector<Case> cases{
        {{{5, 5}, {10, 10}}, true},   {{{2, 2}, {2, 2}}, true},   {{{10, 0}, {5, 5}}, false},
        {{{0, 10}, {5, 5}}, false},   {{{-5, -5}, {5, 5}}, false}, {{{-5, -5}, {6, 6}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.Overlaps(c.b), c.overlaps) << c.b.min.x << "," << c.b.min.y;
        // Asked both ways round, since the answer must not depend on which box is asked.
        EXPECT_EQ(c.b.Overlaps(a), c.overlaps);
    }
}

}  // namespace
