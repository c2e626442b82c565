#include "game/table/Juicer.h"

#include "engine/core/Object.h"
#include "game/table/DishJuicer.h"
#include "game/table/GM.h"

namespace game {

void Juicer::Awake() {
    m_Image = object().GetComponent<eng::Image>();
    par_Animator = object().Parent()->GetComponent<eng::Animator>();
    def_Spr = m_Image->sprite;
}

void Juicer::OnPointerEnter(const eng::PointerEvent&) {
    if (!GM::Instance) return;
    if (!par_Animator->enabled() && GM::Instance->top_Trans->ChildCount() > 0)
        m_Image->sprite = GM::Instance->dj->childSprites[1];
}

void Juicer::OnPointerExit(const eng::PointerEvent&) {
    if (m_Image->sprite != def_Spr) m_Image->sprite = def_Spr;
}

}  // namespace game
