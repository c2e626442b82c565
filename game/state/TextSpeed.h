#pragma once
#include <string>

namespace game {

// How fast the tomato types its lines: the player's choice, kept in the
// settings (never wiped by an ending) under "textspeed" as a number (0
// normal, 1 fast, 2 instant), so a recorded session replays it. The words
// "normal", "fast" and "instant" read as well (a scenario's `setting` line,
// a settings file edited by hand). Absent or anything else reads normal.
enum class TextSpeed { Normal, Fast, Instant };

// The speed kept in the current run's settings.
TextSpeed ReadTextSpeed();
// Keep `speed` in the current run's settings.
void KeepTextSpeed(TextSpeed speed);
// The next speed of the switch's cycle: normal, fast, instant, normal.
TextSpeed NextTextSpeed(TextSpeed speed);
// The word that names `speed` in the settings.
std::string TextSpeedWord(TextSpeed speed);
// The wait after each typed character at `speed`, for a line whose normal
// wait is `normalWait`: a third of it when fast, none when instant.
float CharacterWait(float normalWait, TextSpeed speed);

}  // namespace game
