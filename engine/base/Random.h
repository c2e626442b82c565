#pragma once
#include <cstdint>

namespace eng {

// The random source's part of the run state.
struct RandomState {
    uint32_t s[4] = {1, 2, 3, 4};
};

// The run's random source. Draws are our own arithmetic on a fixed
// generator, so a seed gives the same game on every standard library.
class Random {
public:
    // Restart the sequence from `seed`.
    static void InitState(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Real in [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Real in [0, 1], both ends included.
    static float Value();
    // The raw 32-bit draw beneath the others.
    static uint32_t Next();
    // How Value maps a raw draw onto [0, 1]: 0 gives 0, 0xFFFFFFFF gives 1.
    static float UnitFromBits(uint32_t raw);
};

}  // namespace eng
