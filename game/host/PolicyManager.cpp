#include "game/host/PolicyManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/host/ServiceRequest.h"

namespace game {

void PolicyManager::Awake() {
    RegisterHostMethod("setPolicy", [this](const std::string& value) { setPolicy(value); });
}

void PolicyManager::OnEnable() {
    SetPolicy(object().name, "setPolicy", TestValue);
    // Showing the panel again must not stack a second listener.
    if (!FirstEnable) {
        FirstEnable = true;
        if (auto* button = object().GetComponent<eng::Button>())
            button->onClick.AddListener([self = eng::Ref<PolicyManager>(this)] {
                if (self) self->Policy();
            });
    }
}

void PolicyManager::SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                              const std::string& testValue) {
    ShowAD("SetPolicy", PolicyManagerName, SetMethod, testValue);
}

void PolicyManager::setPolicy(const std::string& value) {
    if (value == "-1") {
        eng::Log::Write("隐藏" + object().name);
        object().SetActive(false);
    }
}

void PolicyManager::Policy() { ShowAD("Policy"); }

void PolicyManager::Reset() { eng::Log::Write("隐私政策检测器已就绪"); }

void PolicyManager::ShowAD(const std::string& ADName) { ServiceRequest(ADName); }

void PolicyManager::ShowAD(const std::string& ADName, const std::string& objectName, const std::string& method,
                          const std::string& value) {
    ServiceRequest(ADName, objectName, method, value);
}

}  // namespace game
