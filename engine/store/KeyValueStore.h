#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace eng {

// Integers by key. An absent key reads 0. A key may hold a text instead
// (the settings remember a file so); the game's own values are integers.
// Implementations: the text stores (TextStore.h): MemoryStore (tests, bots),
// FileStore (the desktop game) and WebStore (the browser).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // The value for `key`, or `fallback` when the key is absent.
    virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
    // Store `value` under `key`.
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    // The text held by `key`, or `fallback` when it holds none.
    virtual std::string GetText(const std::string& key, const std::string& fallback = "") const = 0;
    // Store the text `value` under `key` (in place of any number it held).
    virtual void SetText(const std::string& key, const std::string& value) = 0;
    // True when `key` holds a value (a number or a text).
    virtual bool HasKey(const std::string& key) const = 0;
    // Remove every key.
    virtual void DeleteAll() = 0;
    // Every key holding a number and its value, sorted by key (dumps and tests).
    virtual std::map<std::string, int32_t> All() const = 0;
    // Make every change since the last flush lasting, all of them or none.
    // The app flushes once at the end of each frame and when its run ends, so
    // the writes of one frame land together. A store that keeps nothing
    // beyond the process has nothing to do.
    virtual void Flush() {}
};

}  // namespace eng
