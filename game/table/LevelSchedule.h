#pragma once
#include <array>
#include <optional>

namespace eng {
class Component;
}

namespace game {

// Which obstacles a deal may switch on, and the chance of each (a chance draw
// at or below it switches it on): the bag, the dark table, the garbled voice,
// the combined food.
struct Obstacles {
    bool isQueTag = false;
    bool isBlack = false;
    bool isFuzzy = false;
    bool isComfind = false;
    float QTprob = 0;
    float Bprob = 0;
    float Fprob = 0;
    float Cprob = 0;
};

// How a visit to the play scene begins at one level: the greeting, and the
// obstacles its deals roll (none at level 0).
struct LevelPlan {
    // Level 0 welcomes the player; every later level greets them back.
    bool welcome = false;
    std::optional<Obstacles> obstacles;
};

// The level schedule by level: 0 to 5 ordinary, 6 the boss level, which
// plays on level 5's table with its obstacles; its greeting and the foods it
// wants are the dialogue manager's (its level-6 entries).
inline constexpr std::array<LevelPlan, 7> kLevelPlans{{
    {true, std::nullopt},
    {false, Obstacles{false, false, false, true, 0.0f, 0.0f, 0.0f, 0.3f}},
    {false, Obstacles{true, false, false, false, 0.3f, 0.0f, 0.0f, 0.0f}},
    {false, Obstacles{true, true, false, true, 0.3f, 0.3f, 0.0f, 0.1f}},
    {false, Obstacles{true, true, true, true, 0.3f, 0.3f, 0.1f, 0.1f}},
    {false, Obstacles{true, true, true, true, 0.3f, 0.3f, 0.3f, 0.3f}},
    {false, Obstacles{true, true, true, true, 0.3f, 0.3f, 0.3f, 0.3f}},
}};

// Begin the current level (BattleLevel::currentLevel): hand the food dealer
// its obstacles and start its greeting on `component`, which ends with the
// first deal. A level outside the schedule begins nothing.
void LevelLoad(eng::Component& component);

}  // namespace game
