/*
 * Keeps a store's numbers and texts in two maps in memory and leaves the writing to a derived
 * class. Setters change the maps and mark them dirty, and Flush turns any number of changes into
 * one Save. Open fills the maps from the newest generation or the one before it, and may itself
 * call KeepAside and then Save.
 */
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

// A key lives in one map at a time, so storing a number drops its text. Setting 5 over 5 returns
// early and leaves dirty alone, so it causes no save.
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

// Marks a change even when both maps were already empty.
void TextStore::DeleteAll() {
    values.clear();
    texts.clear();
    dirty = true;
}

std::map<std::string, int32_t> TextStore::All() const { return values; }

void TextStore::Open(const Generation& newest, const Generation& previous, const std::string& name) {
    auto read = [](const Generation& g) {
        StoreText::Contents c;
        // A generation with a fault is not parsed and yields no values, so playing it gives an
        // empty store.
        if (!g.fault.empty()) c.damage = g.fault;
        else c = StoreText::Read(g.text);
        return c;
    };
    auto take = [this](StoreText::Contents& c) {
        values = std::move(c.values);
        texts = std::move(c.texts);
    };
    if (!newest.present) return;
    StoreText::Contents last = read(newest);
    if (last.damage.empty()) {
        take(last);
        // Set on this path alone: after damage it stays false, so Save does not put the damaged
        // text over the previous generation.
        newestSound = true;
        return;
    }
    std::string line = "store: " + name + " is damaged (" + last.damage + "); ";
    // Must come before the Save below, which writes over the newest generation.
    const std::string aside = KeepAside();
    line += aside.empty() ? "could not keep it aside" : "kept aside as " + aside;
    StoreText::Contents before = previous.present ? read(previous) : StoreText::Contents{};
    // An absent previous generation also has empty damage, so presence is tested too.
    if (previous.present && before.damage.empty()) {
        take(before);
        line += "; playing the save before it";
    } else {
        // Nothing sound: what the newest holds before its fault is the best left.
        take(last);
        line += previous.present ? "; the save before it is damaged too (" + before.damage + ")" : "; no save before it";
        line += ", so it is read up to the fault";
    }
    line += ": " + std::to_string(values.size() + texts.size()) + " value(s)";
    if (aside.empty()) line += "; the next change saves over it";
    Log::Write(line);
    // Kept aside, the damaged text is safe: store what is played, so the next
    // start is clean. Not kept, it waits for a change, which would lose it anyway.
    if (!aside.empty()) Save();
}

void TextStore::Flush() {
    if (!dirty) return;
    dirty = false;
    Save();
}

}  // namespace eng
