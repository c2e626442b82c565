#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Object;

// An authored object tree that instances are made from.
struct Template {
    std::string name;
    std::string file;
    std::shared_ptr<const nlohmann::json> data;
    // The "templates" object of the file, so a template can name its siblings.
    std::shared_ptr<const nlohmann::json> siblings;
    explicit operator bool() const { return data != nullptr; }
};

// Make an instance of `t` below `parent` (nullptr: a scene root). Its name
// gets "(Clone)" appended, as every instance's does.
Object* Clone(const Template& t, Object* parent = nullptr);

}  // namespace eng
