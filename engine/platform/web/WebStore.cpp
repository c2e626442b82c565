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
    Generation newest, previous;
    newest.present = Get(key_, newest.text);
    previous.present = Get(key_ + ".prev", previous.text);
    Open(newest, previous, "localStorage " + key_);
}

WebStore::~WebStore() {
    if (dirty || lastSaveFailed) Save();
}

std::string WebStore::KeepAside() {
    // Never over an earlier kept-aside copy.
    std::string existing;
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = key_ + ".damaged-" + std::to_string(n);
        if (Get(aside, existing)) continue;
        // A full localStorage has no room for the copy.
        return tt_js_storage_copy(key_.c_str(), aside.c_str()) ? aside : "";
    }
    return "";
}

void WebStore::Save() {
    if (!writable) return;
    // The sound newest becomes the save before; should the copy be refused
    // (storage full), the older one stays there, still sound.
    if (newestSound) tt_js_storage_copy(key_.c_str(), (key_ + ".prev").c_str());
    const bool ok = tt_js_storage_set(key_.c_str(), StoreText::Write(values, texts).c_str()) != 0;
    if (!ok && !lastSaveFailed)
        Log::Write("store: the browser refused to save " + key_ + " (storage full or switched off); values are kept in memory only");
    // After a failure the values wait in memory; the next change tries again.
    lastSaveFailed = !ok;
    if (ok) newestSound = true;
}

}  // namespace eng
