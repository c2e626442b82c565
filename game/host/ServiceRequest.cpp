/*
 * Forwards a request to the host and swallows every exception, so a caller cannot tell a failed
 * request from a delivered one.
 */
#include "game/host/ServiceRequest.h"

#include "engine/host/Host.h"

namespace game {

void ServiceRequest(const std::string& method) {
    try {
        eng::Host::Call(method);
    } catch (...) {
    }
}

void ServiceRequest(const std::string& method, const std::string& objectName, const std::string& callback,
                    const std::string& value) {
    try {
        eng::Host::Call(method, objectName, callback, value);
    } catch (...) {
    }
}

}  // namespace game
