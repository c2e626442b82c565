#pragma once
#include <cstdint>
#include <string>

namespace game {

// The sound range of each key the game keeps in the store. A stored value is
// never trusted: a file edited by hand, or damaged and read as far as it was
// valid, may hold anything an int32 can.
struct StoredRange {
    int32_t lo;
    int32_t hi;
};

// Points never grow past this; sums on them saturate there.
constexpr int32_t kPointsMax = 1'000'000'000;
// The anger counter reaches 10 only together with ending 1 (anger max).
constexpr int32_t kAngerMax = 10;

// The range for `key` ("points", "anger", "level", "ending", "props0".."props5").
StoredRange RangeOf(const std::string& key);

// The stored value of `key`, brought into its range: the nearest sound value
// (for "ending", which names a panel, 0: no ending), with one log line naming the key and the value that was found. The store
// itself is left as it is; the next save of that key writes the sound value.
int32_t ReadStored(const std::string& key);

// a + b, held inside [lo, hi] without overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b, int32_t lo, int32_t hi);

}  // namespace game
