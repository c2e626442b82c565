#include <array>
#include <string>
#include <utility>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "game/host/ADSS.h"
#include "game/screens/StartUI.h"
#include "game/state/Global.h"

namespace game {

namespace {
// The props by prop index, as a publisher reading the log knows them.
constexpr std::array<const char*, 6> kPropNames{"scissors", "flashlight", "radio", "candy", "knife", "card"};
}  // namespace

// A reward that arrives while another scene is loaded has no shop to go to,
// and one that finds a new start screen has no purchase waiting there: the
// watched ad grants nothing, and the log says which prop it was for.
void ADSS::AddProp_CallBack() {
    const int slot = std::exchange(adSlot, -1);
    StartUI* startUI = eng::App::Current().FindFirst<StartUI>(true);
    if (startUI && startUI->buyIndex != -1) {
        startUI->VideoBuy();
        return;
    }
    if (slot < 0 || slot >= int(kPropNames.size())) {
        eng::Log::Write("ads: a rewarded ad came back with none asked for: not granted");
        return;
    }
    eng::Log::Write(std::string("ads: the rewarded ad for the ") + kPropNames[size_t(Global::SwitchCount(slot))] +
                    " (shop slot " + std::to_string(slot) + ") came back after the start screen was left: not granted");
}

}  // namespace game
