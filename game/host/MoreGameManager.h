#pragma once
#include <string>

#include "engine/assets/Fields.h"
#include "game/host/ServiceButton.h"

namespace game {

// The more-games button: the host sends "-1" to hide it; a click asks the host
// to open its page.
class MoreGameManager : public ServiceButton {
public:
    MoreGameManager() : ServiceButton("SetMoreGame", "setMoreGame", "MoreGame") {}

    static void Register(eng::Fields<MoreGameManager>& f) {
        f.Add("TestValue", &MoreGameManager::TestValue);
        f.Add("FirstEnable", &MoreGameManager::FirstEnable);
    }

    // Ask the host whether to show the button; it answers with `SetMethod`
    // on the object `MoreGameManagerName`.
    void SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod, const std::string& testValue) {
        Ask(MoreGameManagerName, SetMethod, testValue);
    }
    // The host's answer.
    void setMoreGame(const std::string& value) { Answer(value); }
    // The click: the host opens its page.
    void MoreGame() { Click(); }

    // The editor's reset to defaults: a readiness line. Never runs in play.
    void Reset();
};

}  // namespace game
