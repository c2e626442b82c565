/*
 * Shared body of the host-controlled buttons, driven by the three names given at construction.
 * Setup makes the callback reachable, each activation asks the host again, and Answer hides the
 * object on a refusal; a click sends its own request.
 */
#include "game/host/ServiceButton.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/host/Host.h"
#include "engine/ui/Widgets.h"

namespace game {

ServiceButton::ServiceButton(std::string request, std::string callback, std::string clickRequest)
    : request_(std::move(request)), callback_(std::move(callback)), clickRequest_(std::move(clickRequest)) {}

void ServiceButton::Setup() {
    RegisterHostMethod(callback_, [this](const std::string& value) { Answer(value); });
}

void ServiceButton::OnActivated() {
    Ask(object().name, callback_, TestValue);
    // Showing the panel again must not stack a second handler.
    if (!FirstEnable) {
        FirstEnable = true;
        // The handler holds a Ref and tests it, so a click that outlives this component does
        // nothing.
        if (auto* button = object().Get<eng::Button>())
            button->onClick.AddHandler([self = eng::Ref<ServiceButton>(this)] {
                if (self) self->Click();
            });
    }
}

void ServiceButton::Ask(const std::string& objectName, const std::string& setMethod, const std::string& testValue) {
    eng::Host::Call(request_, objectName, setMethod, testValue);
}

void ServiceButton::Answer(const std::string& value) {
    // Other answers change nothing: the button stays as it is.
    if (value == "-1") {
        eng::Log::Write("隐藏" + object().name);
        object().SetShown(false);
    }
}

void ServiceButton::Click() { eng::Host::Call(clickRequest_); }

}  // namespace game
