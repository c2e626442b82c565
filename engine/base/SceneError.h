#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// A scene, template or resource that cannot be used as authored. The message
// names the file, the object path and the field.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace eng
