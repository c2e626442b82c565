#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace eng {

// A store kept as the store's text (StoreText.h) somewhere: the values live
// in memory, and a flush with changes saves them whole. A key the text
// cannot hold is refused with a log line. The file store (the desktop) and
// the browser's store (localStorage) say where the text goes.
class TextStore : public KeyValueStore {
public:
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
    // Store `value` under `key` (written by the next flush); a key holding
    // '=', a line break or a carriage return is refused with a log line.
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetText(const std::string& key, const std::string& fallback = "") const override;
    // Store the text `value` under `key` (written by the next flush); a key
    // that does not fit is refused as SetInt refuses it.
    void SetText(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    // Remove every key (written by the next flush).
    void DeleteAll() override;
    // Every key and value, sorted by key.
    std::map<std::string, int32_t> All() const override;
    // Save once if anything changed since the last flush. After a failed save
    // the values wait in memory; the next change tries again.
    void Flush() override;

protected:
    // Write `values` whole; sets lastSaveFailed.
    virtual void Save() = 0;

    std::map<std::string, int32_t> values;
    std::map<std::string, std::string> texts;
    // False when what is there could not be read or kept aside: writing would destroy it.
    bool writable = true;
    // So a failing save logs once per failure streak, not on every change.
    bool lastSaveFailed = false;
    // Changes not yet written.
    bool dirty = false;
};

}  // namespace eng
