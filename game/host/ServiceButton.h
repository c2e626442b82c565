#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// A publisher button the host may hide: each time it is shown it asks the
// host (`request`, answered through the host-callable `callback`), it hides
// itself on the answer "-1", and a click sends `clickRequest`.
class ServiceButton : public eng::Component {
public:
    std::string TestValue = "-1";
    bool FirstEnable = false;

    void Setup() override;
    void OnActivated() override;

protected:
    ServiceButton(std::string request, std::string callback, std::string clickRequest);
    // The request with three strings: the object and method the host answers, and a test value.
    void Ask(const std::string& objectName, const std::string& setMethod, const std::string& testValue);
    // The host's answer: "-1" hides the button with a log line.
    void Answer(const std::string& value);
    // The click: the host opens its page.
    void Click();

private:
    std::string request_, callback_, clickRequest_;
};

}  // namespace game
