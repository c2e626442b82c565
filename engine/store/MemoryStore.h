#pragma once
#include "engine/store/KeyValueStore.h"

namespace eng {

// A store that lives only as long as the process: tests and bots, where no
// run may see another run's values.
class MemoryStore : public KeyValueStore {
public:
    // The value for `key`, or `fallback` when the key is absent.
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
    // Store `value` under `key`.
    void SetInt(const std::string& key, int32_t value) override;
    // True when `key` holds a value.
    bool HasKey(const std::string& key) const override;
    // Remove every key.
    void DeleteAll() override;
    // Every key and value, sorted by key.
    std::map<std::string, int32_t> All() const override;

private:
    std::map<std::string, int32_t> values;
};

}  // namespace eng
