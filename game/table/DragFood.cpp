#include "game/table/DragFood.h"

#include "engine/anim/Jolt.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/table/GM.h"

namespace game {

// Looked up at set-up, so a press in the food's first frame finds its image.
void DragFood::Setup() { m_Img = object().Get<eng::Image>(); }

void DragFood::OnPress(const eng::PointerEvent&) {
    if (!GM::Instance) return;
    GM& gm = *GM::Instance;
    if (gm.bossManager->isEnterBoss) {
        gm.HideAllFood();
        if (m_Img->sprite == "poison") {
            eng::Audio::Play("poison");
            gm.bossManager->AngerAdd();
            gm.bossManager->ReduceBlood(0.1f);
        } else {
            eng::Audio::Play("heal");
            gm.bossManager->AngerClear();
            gm.bossManager->ReduceBlood(-0.1f);
        }
        gm.bossManager->EntarRamdonFood();
    } else if (gm.isCanDrag) {
        gm.Reset_CurrentFoodPos();
        gm.NewSet_CurrentFood(&object(), object().Parent());
        eng::Audio::Play("pickup");
    } else if (gm.dialogManager->IsTyping()) {
        // The tap hurries the line being typed (DialogManager::Update): that is all it does.
    } else {
        // The tomato is talking: the food stays where it is, and says so.
        eng::PlayJolt(object(), eng::Jolt::Kind::Shake);
        eng::Audio::Play("refused");
    }
}

}  // namespace game
