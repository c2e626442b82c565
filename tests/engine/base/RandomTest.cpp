/*
 * Checks the random generator's ranges, its mapping from raw bits to a float, and its
 * repeatability. The generator's state is shared through static calls, so each test seeds it
 * before drawing, and the draws are the same on each run.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace eng;

TEST(RandomTest, IntegerUpperBoundExcludedAndAllValuesReached) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    // An empty range gives its bound instead of failing; a range of one value can only give that
    // value.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(1, 2), 1);
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // Dividing all 32 bits would give about 0.00000006 here, so exactly zero shows the low eight
    // bits are dropped.
    EXPECT_EQ(Random::UnitFromBits(0xFFu), 0.0f);
    const float mid = Random::UnitFromBits(0x80000000u);
    EXPECT_GT(mid, 0.49f);
    EXPECT_LT(mid, 0.51f);
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Value(), r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<uint32_t> out;
        for (int i = 0; i < 50; ++i) out.push_back(Random::Next());
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}
