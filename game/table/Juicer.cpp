/*
 * Swaps in the second of DishJuicer's child sprites on hover, if top_Trans holds something and the
 * parent's animator is off. Leaving restores the sprite Setup remembered, whether or not a GM
 * still exists.
 */
#include "game/table/Juicer.h"

#include "engine/core/Object.h"
#include "game/table/DishJuicer.h"
#include "game/table/GM.h"

namespace game {

void Juicer::Setup() {
    m_Image = object().Get<eng::Image>();
    par_Animator = object().Parent()->Get<eng::Animator>();
    def_Spr = m_Image->sprite;
}

void Juicer::OnHoverStart(const eng::PointerEvent&) {
    if (!GM::Instance) return;
    if (!par_Animator->enabled() && GM::Instance->top_Trans->ChildCount() > 0)
        m_Image->sprite = GM::Instance->dj->childSprites[1];
}

void Juicer::OnHoverEnd(const eng::PointerEvent&) {
    if (m_Image->sprite != def_Spr) m_Image->sprite = def_Spr;
}

}  // namespace game
