#pragma once
#include <string>

#include "engine/assets/Fields.h"
#include "game/host/ServiceButton.h"

namespace game {

// The privacy-policy button: the host sends "-1" to hide it; a click asks the
// host to open its page.
class PolicyManager : public ServiceButton {
public:
    PolicyManager() : ServiceButton("SetPolicy", "setPolicy", "Policy") {}

    static void Register(eng::Fields<PolicyManager>& f) {
        f.Add("TestValue", &PolicyManager::TestValue);
        f.Add("FirstEnable", &PolicyManager::FirstEnable);
    }

    // Ask the host whether to show the button; it answers with `SetMethod`
    // on the object `PolicyManagerName`.
    void SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod, const std::string& testValue) {
        Ask(PolicyManagerName, SetMethod, testValue);
    }
    // The host's answer.
    void setPolicy(const std::string& value) { Answer(value); }
    // The click: the host opens its page.
    void Policy() { Click(); }

    // The editor's reset to defaults: a readiness line. Never runs in play.
    void Reset();
};

}  // namespace game
