/*
 * Fills a mail label from the host's answer. Setup offers setEmail to the host, each activation
 * sends a request naming this object and that method, and the answer either hides the object or
 * becomes an address that TextsChanged writes into the label.
 */
#include "game/host/EmailManager.h"

#include "engine/assets/TextCatalogue.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/host/Host.h"

namespace game {

void EmailManager::Setup() {
    RegisterHostMethod("setEmail", [this](const std::string& value) { setEmail(value); });
}

void EmailManager::OnActivated() {
    SetEmail(object().name, "setEmail", TestValue);
    // The label is not a button to press.
    if (auto* button = object().Get<eng::Button>()) button->SetEnabled(false);
}

void EmailManager::SetEmail(const std::string& EmailManagerName, const std::string& SetMethod,
                            const std::string& testValue) {
    ShowAD("SetEmail", EmailManagerName, SetMethod, testValue);
}

void EmailManager::setEmail(const std::string& value) {
    if (value == "-1") {
        eng::Log::Write("隐藏" + object().name);
        object().SetShown(false);
        return;
    }
    address = value + kServiceMailDomain;
    TextsChanged();
}

void EmailManager::TextsChanged() {
    // The kept address lets the line be worded again without a new request; before an answer the
    // label keeps its text.
    if (EmailNum && !address.empty()) EmailNum->text = eng::TextCatalogue::Say("start.email", {address});
}

void EmailManager::Reset() {
    eng::Log::Write("邮箱检测器已就绪");
    // A label already set is kept.
    if (!EmailNum) EmailNum = object().FindBelow<eng::Text>(true);
}

void EmailManager::ShowAD(const std::string& ADName, const std::string& objectName, const std::string& method,
                          const std::string& value) {
    eng::Host::Call(ADName, objectName, method, value);
}

}  // namespace game
