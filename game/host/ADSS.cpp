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

// A reward that arrives while another scene is loaded has no shop to go to.
void ADSS::AddProp_CallBack() {
    if (!onReward) return;
    onReward();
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

// The host bridge drops every error of the request: the game goes on.
void ADSS::ShowAD(const std::string& ADName) { eng::Host::Call(ADName); }

}  // namespace game
