/*
 * Checks that the game launches, becomes playable and wants a dish.
 */
#include "../GameFixture.h"

namespace {
using Smoke = GameFixture;
TEST_F(Smoke, Loads) {
    Launch();
    UntilCanDrag();
    EXPECT_NE(WantedDish(), -1);
}
}  // namespace
