#pragma once
#include <cstdint>

namespace game {

// The best points of each level passed, kept in the player's settings (keys
// "best1".."best6", by the level number the level-passed panel shows) so an
// ending's wipe of the store leaves them. A stored value is never trusted: it
// reads within 0..kPointsMax.
class BestScore {
public:
    // The best points of level `shown` so far (0 when it was never passed).
    static int32_t Of(int32_t shown);
    // Offer `points` for level `shown`: stored when they beat the best so far
    // or the level has none yet; true only when they beat a best there was
    // (the first pass sets the mark, it breaks none).
    static bool Offer(int32_t shown, int32_t points);
};

}  // namespace game
