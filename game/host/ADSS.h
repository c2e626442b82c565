#pragma once
#include <functional>
#include <string>

#include "engine/base/RunPart.h"
#include "engine/core/Component.h"

namespace game {

class ADSS;

// ADSS's statics as a fresh launch has them: a part of the run state.
struct ADSSStatics {
    ADSS* Instance = nullptr;
};

// The one component that asks the publisher's host for ads and the exit
// prompt, and takes the rewarded-ad callback. Lives on the kept object "ADSS".
class ADSS : public eng::Component {
public:
    static inline eng::RunField<ADSSStatics, ADSS*, &ADSSStatics::Instance> Instance;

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
