#pragma once
#include <string>

#include "engine/store/TextStore.h"

namespace eng {

// The store in the browser's localStorage: the store's text under one key,
// written whole by one setItem per flush, which replaces the old value at
// once, and the save before it under "<key>.prev" (copied there just before
// the new text is set). A damaged value is reported once, kept aside under
// "<key>.damaged-<n>", and the save before it is played (TextStore::Open).
// Reading needs only that the page may see localStorage: a full one is still
// read, and every change tries the save again (one log line per failure
// streak). Without localStorage (switched off) the values live in memory.
class WebStore : public TextStore {
public:
    explicit WebStore(std::string key);
    ~WebStore() override;
    WebStore(const WebStore&) = delete;
    WebStore& operator=(const WebStore&) = delete;

    const std::string& Key() const { return key_; }

private:
    std::string KeepAside() override;
    void Save() override;

    std::string key_;
};

}  // namespace eng
