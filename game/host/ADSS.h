#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class ADSS;

// ADSS's statics as a fresh launch has them. A new run starts from a fresh
// set (ADSS::ResetStatics), so none can be left over.
struct ADSSStatics {
    ADSS* Instance = nullptr;
};

// The one component that asks the publisher's host for ads and the exit
// prompt, and takes the rewarded-ad callback. Lives on the kept object "ADSS".
class ADSS : public eng::Component {
    static inline ADSSStatics run_;

public:
    static inline ADSS*& Instance = run_.Instance;
    static void ResetStatics() { run_ = {}; }

    void Setup() override;
    void OnDestroy() override;

    void ShowShopAD();
    // A rewarded ad for the prop of shop slot `slot`, remembered until its callback.
    void ShowPropAD(int slot);
    void ShowPassAD();
    void ShowAngerEndAD();
    void ShowKnifeEndAD();
    void ShowBossWinEndAD();
    void ShowBossDieEndAD();
    void ShowZeroAngerEndAD();
    void ShowNoFoodEatEndAD();
    void GameExit();

    // The host's callback after a watched rewarded ad; completes the shop's
    // ad purchase (defined with the shop). One that comes after the start
    // screen was left grants nothing: the log names the prop it was for.
    void AddProp_CallBack();

private:
    // The shop slot whose rewarded ad was asked for last (-1: none).
    int adSlot = -1;

    void ShowAD(const std::string& ADName);
};

}  // namespace game
