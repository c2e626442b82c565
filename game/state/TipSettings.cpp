/*
 * Tracks the tips still to show as bits of one stored number, masked on reading.
 */
#include "game/state/TipSettings.h"

#include "engine/store/KeyValueStore.h"

namespace game {

namespace {
// A damaged value shows no tip it does not name.
int Bits(const eng::KeyValueStore& settings) { return settings.GetInt(TipSettings::kKey) & TipSettings::kAll; }
}  // namespace

void TipSettings::WelcomeNewPlayer(eng::KeyValueStore& settings) {
    // Tests the key, not its value: a stored 0 means the tips were seen or turned off, and must
    // not be refilled.
    if (!settings.HasKey(kKey)) settings.SetInt(kKey, kAll);
}

void TipSettings::ShowAgain(eng::KeyValueStore& settings) { settings.SetInt(kKey, kAll); }

bool TipSettings::Due(const eng::KeyValueStore& settings, Tip tip) { return (Bits(settings) & tip) != 0; }

bool TipSettings::AnyDue(const eng::KeyValueStore& settings) { return Bits(settings) != 0; }

void TipSettings::Seen(eng::KeyValueStore& settings, Tip tip) {
    // With 31 stored, seeing kBag (4) leaves 27. A tip not due causes no write, so an absent key
    // stays absent.
    if (Due(settings, tip)) settings.SetInt(kKey, Bits(settings) & ~tip);
}

}  // namespace game
