#pragma once
#include <string>

namespace game {

// The publisher items' requests: never fail towards the game.
void ServiceRequest(const std::string& method);
void ServiceRequest(const std::string& method, const std::string& objectName, const std::string& callback,
                    const std::string& value);

}  // namespace game
