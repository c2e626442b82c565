/*
 * Draws repeatable random numbers from four 32-bit words in the run state. InitState fills them
 * from a seed and the other draws go through Next, so equal seeds and an equal order of calls give
 * equal results.
 */
#include "engine/base/Random.h"

#include <algorithm>

#include "engine/base/RunPart.h"

namespace eng {
namespace {
// xoshiro128** : small, fast and fully specified.
uint32_t* State() { return RunPart<RandomState>::Get().s; }
// k must be 1 to 31; 0 would shift by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint32_t* s = State();
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s[0] = uint32_t(a); s[1] = uint32_t(a >> 32); s[2] = uint32_t(b); s[3] = uint32_t(b >> 32);
    // An all-zero state would yield zeros forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::Next() {
    uint32_t* s = State();
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
    s[2] ^= t; s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    // For a span of 10 the limit is 4294967290, so the top six raw values are drawn again.
    do { r = Next(); } while (r >= limit);
    return int(int64_t(minInclusive) + int64_t(r % span));
}

float Random::UnitFromBits(uint32_t raw) {
    // 24 bits spread over [0, 1] with both ends reachable.
    return float(raw >> 8) / float((1u << 24) - 1);
}

float Random::Value() { return UnitFromBits(Next()); }

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding may step a hair past an end; the ends themselves are in range.
    const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    // clamp needs lo <= hi, and the two arguments may come in either order.
    return std::clamp(v, lo, hi);
}

}  // namespace eng
