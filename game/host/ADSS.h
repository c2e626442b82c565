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
    // A rewarded ad for `what` (the prop and its shop slot, in the log's
    // words), remembered until its callback.
    void ShowPropAD(std::string what);
    void ShowPassAD();
    void ShowAngerEndAD();
    void ShowKnifeEndAD();
    void ShowBossWinEndAD();
    void ShowBossDieEndAD();
    void ShowZeroAngerEndAD();
    void ShowNoFoodEatEndAD();
    void GameExit();

    // What a watched rewarded ad grants: the shop's ad purchase, set by the
    // shop of the start screen while it is up, empty otherwise. True when it
    // granted something (a purchase was waiting).
    std::function<bool()> onReward;

    // The host's callback after a watched rewarded ad: hands the reward on.
    // One that finds nothing to grant it to (the start screen was left, or a
    // new one has no purchase waiting) grants nothing, and the log names
    // what the ad was for.
    void AddProp_CallBack();

private:
    // What the rewarded ad asked for last was for ("": none waits).
    std::string adFor;

    void ShowAD(const std::string& ADName);
};

}  // namespace game
