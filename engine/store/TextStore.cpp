#include "engine/store/TextStore.h"

#include "engine/base/Log.h"
#include "engine/store/StoreText.h"

namespace eng {

int32_t TextStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

namespace {
// A key the text cannot hold is refused with a log line (its breaks shown).
bool Fits(const std::string& key) {
    if (StoreText::KeyFits(key)) return true;
    std::string shown;
    for (char ch : key) {
        if (ch == '\n') shown += "\\n";
        else if (ch == '\r') shown += "\\r";
        else shown += ch;
    }
    Log::Write("store: refused key \"" + shown + "\" (empty, or holds '=' or a line break)");
    return false;
}
}  // namespace

void TextStore::SetInt(const std::string& key, int32_t value) {
    if (!Fits(key)) return;
    auto it = values.find(key);
    if (it != values.end() && it->second == value) return;
    values[key] = value;
    texts.erase(key);
    dirty = true;
}

std::string TextStore::GetText(const std::string& key, const std::string& fallback) const {
    auto it = texts.find(key);
    return it == texts.end() ? fallback : it->second;
}

void TextStore::SetText(const std::string& key, const std::string& value) {
    if (!Fits(key)) return;
    auto it = texts.find(key);
    if (it != texts.end() && it->second == value) return;
    texts[key] = value;
    values.erase(key);
    dirty = true;
}

bool TextStore::HasKey(const std::string& key) const { return values.count(key) != 0 || texts.count(key) != 0; }

void TextStore::DeleteAll() {
    values.clear();
    texts.clear();
    dirty = true;
}

std::map<std::string, int32_t> TextStore::All() const { return values; }

void TextStore::Flush() {
    if (!dirty) return;
    dirty = false;
    Save();
}

}  // namespace eng
