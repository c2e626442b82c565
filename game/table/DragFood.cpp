#include "game/table/DragFood.h"

#include "engine/core/Object.h"
#include "game/anger/BossManager.h"
#include "game/table/GM.h"

namespace game {

void DragFood::Start() { m_Img = object().GetComponent<eng::Image>(); }

void DragFood::OnPointerDown(const eng::PointerEvent&) {
    GM& gm = *GM::Instance;
    if (gm.bossManager->isEnterBoss) {
        gm.HideAllFood();
        if (m_Img->sprite == "poison") {
            gm.bossManager->AngerAdd();
            gm.bossManager->ReduceBlood(0.1f);
        } else {
            gm.bossManager->AngerClear();
            gm.bossManager->ReduceBlood(-0.1f);
        }
        gm.bossManager->EntarRamdonFood();
    } else if (gm.isCanDrag) {
        gm.Reset_CurrentFoodPos();
        gm.NewSet_CurrentFood(&object(), object().Parent());
    }
}

}  // namespace game
