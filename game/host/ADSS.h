#pragma once
#include <functional>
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
    void ShowPropAD();
    void ShowPassAD();
    void ShowAngerEndAD();
    void ShowKnifeEndAD();
    void ShowBossWinEndAD();
    void ShowBossDieEndAD();
    void ShowZeroAngerEndAD();
    void ShowNoFoodEatEndAD();
    void GameExit();

    // What a watched rewarded ad grants: the shop's ad purchase, set by the
    // shop of the start screen while it is up, empty otherwise.
    std::function<void()> onReward;

    // The host's callback after a watched rewarded ad: hands the reward on.
    void AddProp_CallBack();

private:
    void ShowAD(const std::string& ADName);
};

}  // namespace game
