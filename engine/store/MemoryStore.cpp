/*
 * Every call works directly on one in-memory map; All returns a copy of it, so changing the result
 * leaves the store alone.
 */
#include "engine/store/MemoryStore.h"

namespace eng {

int32_t MemoryStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void MemoryStore::SetInt(const std::string& key, int32_t value) { values[key] = value; }

bool MemoryStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void MemoryStore::DeleteAll() { values.clear(); }

std::map<std::string, int32_t> MemoryStore::All() const { return values; }

}  // namespace eng
