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
//
// Those two keep two generations of the text: the newest save and the one
// before it. A save first puts the newest (when it is sound) in the previous
// one's place, then writes the new text as the newest, so whenever the
// writer stops at least one sound generation is left. Opening plays the
// newest generation whose text is sound (Open).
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
    // One generation as found where it is kept.
    struct Generation {
        bool present = false;  // something is there
        std::string text;      // what it holds
        std::string fault;     // set when it is there but was not read (too big)
    };
    // Take the values of the newest generation whose text is sound: `newest`
    // when it is, else `previous`, saying once in the log which was played
    // and why. A damaged newest is kept aside (KeepAside) and, once the
    // previous one is in memory, saved over: at once when it was kept
    // aside, at the next change when there was no room to keep it. With no
    // sound generation, the newest one's text up to its first bad line is
    // played. A missing newest is a store never written (or wiped by hand):
    // the previous one is not brought back then. `name` names the store in
    // the log.
    void Open(const Generation& newest, const Generation& previous, const std::string& name);
    // Keep the damaged newest generation under a name of its own, never over
    // an earlier one; that name, or "" when it could not be kept.
    virtual std::string KeepAside() { return ""; }
    // Write the values whole as the newest generation, the sound newest (if
    // newestSound) becoming the previous one first; sets lastSaveFailed, and
    // newestSound after a save that landed.
    virtual void Save() = 0;

    std::map<std::string, int32_t> values;
    std::map<std::string, std::string> texts;
    // False when what is there could not be read (writing would destroy it), or
    // there is nowhere to keep anything.
    bool writable = true;
    // So a failing save logs once per failure streak, not on every change.
    bool lastSaveFailed = false;
    // Changes not yet written.
    bool dirty = false;
    // The newest generation where the store is kept is a sound text (read so
    // at the start, or saved since): the next save keeps it as the previous one.
    bool newestSound = false;
};

}  // namespace eng
