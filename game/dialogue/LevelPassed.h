#pragma once
#include <cstdint>

namespace eng {
class Object;
}

namespace game {

// What the level-passed panel sums up about the level just passed.
struct LevelTally {
    // The level number as the panel shows it (1 for level 0).
    int32_t shown = 1;
    int32_t points = 0;
    int32_t fed = 0;
    int32_t bestStreak = 0;
    // The anger counter at the level's end.
    int32_t anger = 0;
};

// Stars for a level passed, by the anger left: 0 to 3 is three stars, 4 to 6
// two, 7 and above one (anger 10 ends the game before any level is passed).
int StarsFor(int32_t anger);

// Fill the level-passed panel ("Panel_End/Image_End") with `tally`: the
// title, the stars, the points, foods and best streak, and the level's best
// points, which the tally's points are offered to first ("新纪录！" shows when
// they beat it).
void ShowLevelPassed(eng::Object& panel, const LevelTally& tally);

}  // namespace game
