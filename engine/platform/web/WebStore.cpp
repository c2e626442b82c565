#include "engine/platform/web/WebStore.h"

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/web/WebPage.h"
#include "engine/store/StoreText.h"

namespace eng {
namespace {
// The stored value under `key`, or false when there is none.
bool Get(const std::string& key, std::string& out) {
    std::unique_ptr<char, decltype(&std::free)> v(tt_js_storage_get(key.c_str()), &std::free);
    if (!v) return false;
    out = v.get();
    return true;
}
}  // namespace

WebStore::WebStore(std::string key) : key_(std::move(key)) {
    if (!tt_js_storage_ok()) {
        Log::Write("store: this browser keeps no localStorage; progress lasts only while the page is open");
        writable = false;
        return;
    }
    Load();
}

WebStore::~WebStore() {
    if (dirty || lastSaveFailed) Save();
}

void WebStore::Load() {
    std::string text;
    if (!Get(key_, text)) return;
    StoreText::Contents read = StoreText::Read(text);
    values = std::move(read.values);
    texts = std::move(read.texts);
    if (read.damage.empty()) return;
    // Never over an earlier kept-aside copy.
    std::string aside, existing;
    for (int n = 1; n < 10000 && aside.empty(); ++n)
        if (!Get(key_ + ".damaged-" + std::to_string(n), existing)) aside = key_ + ".damaged-" + std::to_string(n);
    std::string line = "store: localStorage " + key_ + " is damaged (" + read.damage + "); ";
    if (!aside.empty() && tt_js_storage_copy(key_.c_str(), aside.c_str())) {
        line += "kept aside as " + aside;
    } else {
        writable = false;
        line += "could not keep it aside, so it is left untouched";
    }
    Log::Write(line + "; read " + std::to_string(values.size()) + " value(s)");
    // Store what was readable, so the next visit starts clean from it.
    if (writable) Save();
}

void WebStore::Save() {
    if (!writable) return;
    const bool ok = tt_js_storage_set(key_.c_str(), StoreText::Write(values, texts).c_str()) != 0;
    if (!ok && !lastSaveFailed)
        Log::Write("store: the browser refused to save " + key_ + " (storage full or switched off); values are kept in memory only");
    // After a failure the values wait in memory; the next change tries again.
    lastSaveFailed = !ok;
}

}  // namespace eng
