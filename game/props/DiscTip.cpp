/*
 * Turns pointer hover into one callback with a true or false flag; with no callback set, hover
 * does nothing.
 */
#include "game/props/DiscTip.h"

#include "engine/assets/Fields.h"

namespace game {

void DiscTip::OnHoverStart(const eng::PointerEvent&) {
    if (onHover) onHover(*this, true);
}

void DiscTip::OnHoverEnd(const eng::PointerEvent&) {
    if (onHover) onHover(*this, false);
}

void DiscTip::Register(eng::Fields<DiscTip>& f) { f.Add("smill", &DiscTip::smill); }

}  // namespace game
