#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// The one component that asks the publisher's host for ads and the exit
// prompt, and takes the rewarded-ad callback. Lives on the kept object "ADSS".
class ADSS : public eng::Component {
public:
    static inline ADSS* Instance = nullptr;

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

    // The host's callback after a watched rewarded ad; completes the shop's
    // ad purchase (defined with the shop).
    void AddProp_CallBack();

private:
    void ShowAD(const std::string& ADName);
};

}  // namespace game
