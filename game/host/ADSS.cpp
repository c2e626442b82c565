#include "game/host/ADSS.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/host/Host.h"

namespace game {

void ADSS::Setup() {
    Instance = this;
    RegisterHostMethod("AddProp_CallBack", [this](const std::string&) { AddProp_CallBack(); });
}

void ADSS::OnDestroy() {
    // If another ADSS has already taken over Instance, destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

// A reward that arrives while another scene is loaded has no shop to go to,
// and one that finds a new start screen has no purchase waiting there.
void ADSS::AddProp_CallBack() {
    const std::string what = std::exchange(adFor, "");
    if (onReward && onReward()) return;
    if (what.empty()) eng::Log::Write("ads: a rewarded ad came back with none asked for: not granted");
    else eng::Log::Write("ads: the rewarded ad for " + what + " came back after the start screen was left: not granted");
}

void ADSS::ShowShopAD() { ShowAD("ShowShopAD"); }
void ADSS::ShowPropAD(std::string what) {
    adFor = std::move(what);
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
