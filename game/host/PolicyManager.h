#pragma once
#include <string>

#include "engine/assets/Fields.h"
#include "engine/core/Component.h"

namespace game {

// The privacy-policy button: the host sends "-1" to hide it; a click asks the host
// to open its page.
class PolicyManager : public eng::Component {
public:
    std::string TestValue = "-1";
    bool FirstEnable = false;

    static void Register(eng::Fields<PolicyManager>& f) {
        f.Add("TestValue", &PolicyManager::TestValue);
        f.Add("FirstEnable", &PolicyManager::FirstEnable);
    }

    void Awake() override;
    void OnEnable() override;

    // Ask the host whether to show the button; it answers with `SetMethod`
    // on the object `PolicyManagerName`.
    void SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod, const std::string& testValue);
    // The host's answer.
    void setPolicy(const std::string& value);
    // The click: the host opens its page.
    void Policy();

    // The editor's reset to defaults: a readiness line. Never runs in play.
    void Reset();

private:
    void ShowAD(const std::string& ADName);
    void ShowAD(const std::string& ADName, const std::string& objectName, const std::string& method,
                const std::string& value);
};

}  // namespace game
