#include "game/host/ADSS.h"

#include "engine/host/Host.h"

namespace game {

void ADSS::Awake() {
    Instance = this;
    RegisterHostMethod("AddProp_CallBack", [this](const std::string&) { AddProp_CallBack(); });
}

void ADSS::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ADSS::ShowShopAD() { ShowAD("ShowShopAD"); }
void ADSS::ShowPropAD() { ShowAD("ShowPropAD"); }
void ADSS::ShowPassAD() { ShowAD("ShowPassAD"); }
void ADSS::ShowAngerEndAD() { ShowAD("ShowAngerEndAD"); }
void ADSS::ShowKnifeEndAD() { ShowAD("ShowKnifeEndAD"); }
void ADSS::ShowBossWinEndAD() { ShowAD("ShowBossWinEndAD"); }
void ADSS::ShowBossDieEndAD() { ShowAD("ShowBossDieEndAD"); }
void ADSS::ShowZeroAngerEndAD() { ShowAD("ShowZeroAngerEndAD"); }
void ADSS::ShowNoFoodEatEndAD() { ShowAD("ShowNoFoodEatEndAD"); }
void ADSS::GameExit() { ShowAD("GameExit"); }

void ADSS::ShowAD(const std::string& ADName) {
    // The bridge already drops the host's errors; this also covers a failure
    // while it reports one, so a request can never stop the game.
    try {
        eng::Host::Call(ADName);
    } catch (...) {
    }
}

}  // namespace game
