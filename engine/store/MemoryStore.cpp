#include "engine/store/MemoryStore.h"

#include "engine/base/Log.h"
#include "engine/store/StoreText.h"

namespace eng {

MemoryStore::MemoryStore(std::string_view text) : text_(text) {
    // An empty text is a store never written, as a missing file is.
    if (!text.empty()) ReadFrom(text, "the text it opened on");
}

void MemoryStore::Save() {
    text_ = StoreText::Write(values, texts);
    ReadFrom(text_, "the text it wrote");
}

void MemoryStore::ReadFrom(std::string_view text, const char* what) {
    StoreText::Contents read = StoreText::Read(text);
    values = std::move(read.values);
    texts = std::move(read.texts);
    if (!read.damage.empty()) Log::Write(std::string("store: memory store: ") + what + " is damaged (" + read.damage + ")");
}

}  // namespace eng
