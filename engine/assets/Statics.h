#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// Long-lived statics by name ("Global.anger"), readable by the scenario
// runner and the inspector dump. The game lists its statics once.
class Statics {
public:
    // Make `name` readable through `read`.
    static void Add(const std::string& name, std::function<nlohmann::json()> read) {
        for (auto& e : Entries())
            if (e.first == name) { e.second = std::move(read); return; }
        Entries().emplace_back(name, std::move(read));
    }
    // The value of `name`, or null when nothing of that name is listed.
    static nlohmann::json Get(const std::string& name) {
        for (auto& e : Entries())
            if (e.first == name) return e.second();
        return nullptr;
    }
    static bool Has(const std::string& name) {
        for (auto& e : Entries())
            if (e.first == name) return true;
        return false;
    }
    // Every listed static with its value.
    static nlohmann::json All() {
        nlohmann::json out = nlohmann::json::object();
        for (auto& e : Entries()) out[e.first] = e.second();
        return out;
    }

private:
    static std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& Entries() {
        static std::vector<std::pair<std::string, std::function<nlohmann::json()>>> entries;
        return entries;
    }
};

}  // namespace eng
