#pragma once
#include <string>

#include "engine/store/KeyValueStore.h"

namespace eng {

// The desktop store: a small text file, rewritten whole and atomically on
// every change, so a crash leaves the old or the new contents, never a cut
// file.
//
//   tomato-table-store 1
//   points=120
//   props3=1
//   end
//
// Keys are sorted; the "end" line tells a complete file from a cut one. A
// damaged file is reported once, kept aside as <path>.damaged-<n> and read up
// to its first bad line; nothing here throws towards the game.
class FileStore : public KeyValueStore {
public:
    // Open (or start) the store at `path`, creating its folder if missing.
    explicit FileStore(std::string path);
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // The value for `key`, or `fallback` when the key is absent.
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
    // Store `value` under `key` and write the file; a key holding '=' or a
    // line break is refused with a log line.
    void SetInt(const std::string& key, int32_t value) override;
    // True when `key` holds a value.
    bool HasKey(const std::string& key) const override;
    // Remove every key and write the (empty) file.
    void DeleteAll() override;
    // Every key and value, sorted by key.
    std::map<std::string, int32_t> All() const override;

    // The file this store reads and writes.
    const std::string& Path() const { return path; }
    // $XDG_DATA_HOME/tomato-table/store.txt, else ~/.local/share/tomato-table/store.txt.
    static std::string DefaultPath();

private:
    void Load();
    void KeepAside(const std::string& reason, size_t valuesRead);
    void Save();

    std::string path;
    std::map<std::string, int32_t> values;
    // False when an existing file could not be read: writing would destroy it.
    bool writable = true;
    // So a failing disk logs once per failure streak, not on every change.
    bool lastSaveFailed = false;
};

}  // namespace eng
