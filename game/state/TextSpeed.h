#pragma once
#include <string>

namespace game {

// How fast the tomato types its lines: the player's choice, kept in the
// settings (never wiped by an ending) under "textspeed" as "normal", "fast"
// or "instant". Absent or anything else reads normal, today's pace.
enum class TextSpeed { Normal, Fast, Instant };

// The speed kept in the current run's settings.
TextSpeed ReadTextSpeed();
// Keep `speed` in the current run's settings.
void KeepTextSpeed(TextSpeed speed);
// The next speed of the switch's cycle: normal, fast, instant, normal.
TextSpeed NextTextSpeed(TextSpeed speed);
// The word the settings keep for `speed`.
std::string TextSpeedWord(TextSpeed speed);
// The wait after each typed character at `speed`, for a line whose normal
// wait is `normalWait`: a third of it when fast, none when instant.
float CharacterWait(float normalWait, TextSpeed speed);

}  // namespace game
