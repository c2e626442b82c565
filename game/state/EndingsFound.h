#pragma once

namespace eng {
class KeyValueStore;
}

namespace game {

// The endings a player has reached, kept in the player's settings (beside
// the best points and the tips, so no ending's wipe of the store takes them):
// the key "endings" holds one bit per ending, ending 1 the lowest. Bits that
// name no ending are ignored, so a damaged value shows no ending it does not
// name.
struct EndingsFound {
    static constexpr const char* kKey = "endings";
    static constexpr int kEndings = 6;

    // Whether ending `ending` (1 to 6) has been reached before.
    static bool Found(const eng::KeyValueStore& settings, int ending);
    // Ending `ending` reached now: kept, and true when it is the first time
    // (an ending outside 1..6 is never kept and never new).
    static bool Reach(eng::KeyValueStore& settings, int ending);
};

}  // namespace game
