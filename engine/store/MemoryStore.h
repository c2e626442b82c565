#pragma once
#include <string>
#include <string_view>

#include "engine/store/TextStore.h"

namespace eng {

// A store that lives only as long as the process (tests and bots, where no
// run may see another run's values), kept as the store's text like the file
// and the browser's stores: a flush writes the text a file would hold and
// reads the values back from it, so a value the text cannot carry is lost
// here as it would be on the desktop.
class MemoryStore : public TextStore {
public:
    MemoryStore() = default;
    // Opens on `text` as the file store opens on a file holding it (a damaged
    // text gives the values before its first bad line, with a log line; an
    // empty one is a store never written).
    explicit MemoryStore(std::string_view text);

    // What the last flush wrote ("" before the first).
    const std::string& Text() const { return text_; }

private:
    void Save() override;
    // Take the values from `text`; `what` names it in the log line about damage.
    void ReadFrom(std::string_view text, const char* what);

    std::string text_;
};

}  // namespace eng
