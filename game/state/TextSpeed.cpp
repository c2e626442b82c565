/*
 * Keeps the typing speed in the settings, steps it through its cycle and turns it into a wait per
 * character. Saving writes the number, while reading takes the number or the word.
 */
#include "game/state/TextSpeed.h"

#include "engine/app/App.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace {
constexpr const char* kTextSpeedKey = "textspeed";
}  // namespace

TextSpeed ReadTextSpeed() {
    const eng::KeyValueStore& settings = eng::App::Current().Settings();
    // Normal is not tested because it is the result when neither speed matches, which covers an
    // absent or unknown value.
    for (TextSpeed speed : {TextSpeed::Fast, TextSpeed::Instant})
        if (settings.GetInt(kTextSpeedKey) == int32_t(speed) || settings.GetText(kTextSpeedKey) == TextSpeedWord(speed))
            return speed;
    return TextSpeed::Normal;
}

// The enumerator's position is what gets stored, so reordering TextSpeed would change what saved
// settings mean.
void KeepTextSpeed(TextSpeed speed) { eng::App::Current().Settings().SetInt(kTextSpeedKey, int32_t(speed)); }

TextSpeed NextTextSpeed(TextSpeed speed) {
    switch (speed) {
        case TextSpeed::Normal: return TextSpeed::Fast;
        case TextSpeed::Fast: return TextSpeed::Instant;
        case TextSpeed::Instant: break;
    }
    return TextSpeed::Normal;
}

std::string TextSpeedWord(TextSpeed speed) {
    switch (speed) {
        case TextSpeed::Fast: return "fast";
        case TextSpeed::Instant: return "instant";
        case TextSpeed::Normal: break;
    }
    return "normal";
}

float CharacterWait(float normalWait, TextSpeed speed) {
    switch (speed) {
        // A normal wait of 0.06 becomes 0.02.
        case TextSpeed::Fast: return normalWait / 3;
        case TextSpeed::Instant: return 0;
        case TextSpeed::Normal: break;
    }
    return normalWait;
}

}  // namespace game
