#pragma once
#include <string>

#include "engine/assets/Fields.h"
#include "engine/core/Component.h"

namespace game {

// The more-games button: the host sends "-1" to hide it; a click asks the host
// to open its page.
class MoreGameManager : public eng::Component {
public:
    std::string TestValue = "-1";
    bool FirstEnable = false;

    static void Register(eng::Fields<MoreGameManager>& f) {
        f.Add("TestValue", &MoreGameManager::TestValue);
        f.Add("FirstEnable", &MoreGameManager::FirstEnable);
    }

    void Awake() override;
    void OnEnable() override;

    // Ask the host whether to show the button; it answers with `SetMethod`
    // on the object `MoreGameManagerName`.
    void SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod, const std::string& testValue);
    // The host's answer.
    void setMoreGame(const std::string& value);
    // The click: the host opens its page.
    void MoreGame();

    // The editor's reset to defaults: a readiness line. Never runs in play.
    void Reset();

private:
    void ShowAD(const std::string& ADName);
    void ShowAD(const std::string& ADName, const std::string& objectName, const std::string& method,
                const std::string& value);
};

}  // namespace game
