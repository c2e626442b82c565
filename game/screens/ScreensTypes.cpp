/*
 * Ties the component classes of the start and closing screens to their names in the registry, and
 * publishes two shop values for dumps.
 */
#include "game/screens/ScreensTypes.h"

#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "game/screens/EndingShelf.h"
#include "game/screens/ReStart.h"
#include "game/screens/SoundPanel.h"
#include "game/screens/SoundSwitch.h"
#include "game/screens/StartUI.h"
#include "game/screens/TextSpeedSwitch.h"
#include "game/screens/LanguageSwitch.h"
#include "game/screens/TipsSwitch.h"

namespace game {

void RegisterScreensTypes() {
    eng::Registry::Register<StartUI>("StartUI");
    eng::Registry::Register<ReStart>("ReStart");
    eng::Registry::Register<SoundSwitch>("SoundSwitch");
    eng::Registry::Register<SoundPanel>("SoundPanel");
    // This and the vibrate switch are declared beside the sound panel, but are components of their
    // own and so need their own names.
    eng::Registry::Register<VolumeSlider>("VolumeSlider");
    eng::Registry::Register<VibrateSwitch>("VibrateSwitch");
    eng::Registry::Register<TextSpeedSwitch>("TextSpeedSwitch");
    eng::Registry::Register<TipsSwitch>("TipsSwitch");
    eng::Registry::Register<EndingShelf>("EndingShelf");
    eng::Registry::Register<LanguageSwitch>("LanguageSwitch");
    // The shop is the start screen's: dumps name its prices and its pending
    // ad purchase after the screen.
    eng::Statics::Add("StartUI.shop_Price", [] { return nlohmann::json(Shop::shop_Price); });
    // Read through Instance, which StartUI sets in Start and clears in OnDestroy: null means no
    // start screen, -1 a screen with no ad purchase waiting.
    eng::Statics::Add("StartUI.buyIndex", [] {
        return StartUI::Instance ? nlohmann::json(StartUI::Instance->shop.buyIndex) : nlohmann::json(nullptr);
    });
}

}  // namespace game
