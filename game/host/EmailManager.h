#pragma once
#include <string>

#include "engine/assets/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

// The mail domain after the account the host sends for the service label.
inline constexpr const char* kServiceMailDomain = "@tomatotable.games";

// The customer-service mail label: the host sends the account to show, or
// "-1" to hide it.
class EmailManager : public eng::Component {
public:
    eng::Ref<eng::Text> EmailNum;
    // The address the host gave (empty before it answers).
    std::string address;
    std::string TestValue = "-1";

    static void Register(eng::Fields<EmailManager>& f) {
        f.Add("EmailNum", &EmailManager::EmailNum);
        f.Add("TestValue", &EmailManager::TestValue);
    }

    void Setup() override;
    void OnActivated() override;
    void TextsChanged() override;

    // Ask the host for the mail account; it answers with `SetMethod` on the
    // object `EmailManagerName`.
    void SetEmail(const std::string& EmailManagerName, const std::string& SetMethod, const std::string& testValue);
    // The host's answer.
    void setEmail(const std::string& value);

    // The editor's reset to defaults: a readiness line and the label found
    // below. Never runs in play.
    void Reset();

private:
    void ShowAD(const std::string& ADName, const std::string& objectName, const std::string& method,
                const std::string& value);
};

}  // namespace game
