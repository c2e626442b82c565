#pragma once
#include <string>

#include "engine/store/TextStore.h"

namespace eng {

// The store in the browser's localStorage: the store's text under one key,
// written whole by one setItem per flush, which replaces the old value at
// once. A damaged value is reported once, kept aside under
// "<key>.damaged-<n>" and read up to its first bad line (all of it when only
// the check fails). Without localStorage (switched off, or full) the values
// live in memory, with one log line per failure streak.
class WebStore : public TextStore {
public:
    explicit WebStore(std::string key);
    ~WebStore() override;
    WebStore(const WebStore&) = delete;
    WebStore& operator=(const WebStore&) = delete;

    const std::string& Key() const { return key_; }

private:
    void Load();
    void Save() override;

    std::string key_;
};

}  // namespace eng
