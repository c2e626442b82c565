#include "game/host/ADSS.h"

#include "engine/host/Host.h"

namespace game {

void ADSS::Setup() {
    Instance = this;
    RegisterHostMethod("AddProp_CallBack", [this](const std::string&) { AddProp_CallBack(); });
}

void ADSS::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ADSS::ShowShopAD() { ShowAD("ShowShopAD"); }
void ADSS::ShowPropAD(int slot) {
    adSlot = slot;
    ShowAD("ShowPropAD");
}
void ADSS::ShowPassAD() { ShowAD("ShowPassAD"); }
void ADSS::ShowAngerEndAD() { ShowAD("ShowAngerEndAD"); }
void ADSS::ShowKnifeEndAD() { ShowAD("ShowKnifeEndAD"); }
void ADSS::ShowBossWinEndAD() { ShowAD("ShowBossWinEndAD"); }
void ADSS::ShowBossDieEndAD() { ShowAD("ShowBossDieEndAD"); }
void ADSS::ShowZeroAngerEndAD() { ShowAD("ShowZeroAngerEndAD"); }
void ADSS::ShowNoFoodEatEndAD() { ShowAD("ShowNoFoodEatEndAD"); }
void ADSS::GameExit() { ShowAD("GameExit"); }

// The host bridge drops every error of the request: the game goes on.
void ADSS::ShowAD(const std::string& ADName) { eng::Host::Call(ADName); }

}  // namespace game
