#include "game/host/MoreGameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/host/ServiceRequest.h"

namespace game {

void MoreGameManager::Awake() {
    RegisterHostMethod("setMoreGame", [this](const std::string& value) { setMoreGame(value); });
}

void MoreGameManager::OnEnable() {
    SetMoreGame(object().name, "setMoreGame", TestValue);
    // Showing the panel again must not stack a second listener.
    if (!FirstEnable) {
        FirstEnable = true;
        if (auto* button = object().GetComponent<eng::Button>())
            button->onClick.AddListener([self = eng::Ref<MoreGameManager>(this)] {
                if (self) self->MoreGame();
            });
    }
}

void MoreGameManager::SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                              const std::string& testValue) {
    ShowAD("SetMoreGame", MoreGameManagerName, SetMethod, testValue);
}

void MoreGameManager::setMoreGame(const std::string& value) {
    if (value == "-1") {
        eng::Log::Write("隐藏" + object().name);
        object().SetActive(false);
    }
}

void MoreGameManager::MoreGame() { ShowAD("MoreGame"); }

void MoreGameManager::Reset() { eng::Log::Write("更多精彩检测器已就绪"); }

void MoreGameManager::ShowAD(const std::string& ADName) { ServiceRequest(ADName); }

void MoreGameManager::ShowAD(const std::string& ADName, const std::string& objectName, const std::string& method,
                          const std::string& value) {
    ServiceRequest(ADName, objectName, method, value);
}

}  // namespace game
