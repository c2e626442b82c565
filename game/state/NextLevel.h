#pragma once
#include "engine/base/RunPart.h"

namespace game {

// NextLevel's statics as a fresh launch has them: a part of the run state.
struct NextLevelStatics {
    bool asked = false;
};

// "下一关" on the level-passed panel: the play scene asks, and the start
// screen, loaded next, takes the ask and goes on at once as its 开始游戏
// would, so the next table is reached by the one road there is.
class NextLevel {
public:
    // Ask the next start screen to go straight on.
    static void Ask();
    // True once after an Ask (the ask is used up).
    static bool Take();

private:
    static inline eng::RunField<NextLevelStatics, bool, &NextLevelStatics::asked> asked;
};

}  // namespace game
