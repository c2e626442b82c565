#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// One file of outside data (a store, a catalogue, settings, a font named on
// the command line), read by every reader of such files. Only a regular file
// is read: opening never waits (a FIFO in its place is refused at once) and
// never reads without end (a link to a device, a file past its cap, a file
// that grows while it is read). Nothing here throws or logs; the caller names
// the file and says what follows.
struct FileRead {
    enum class Found {
        Text,     // read: `text` holds it (whole, or the start asked for)
        Missing,  // nothing there (nor, perhaps, its folder)
        TooBig,   // a regular file past the cap, left unread
        Refused,  // something there that is not a file we may read: `why` says what
    };
    Found found = Found::Missing;
    std::string text;
    std::string why;     // TooBig and Refused: a few words ("a folder, not a file")
    uint64_t size = 0;   // the file's size when it was opened (Text, TooBig)

    bool Read() const { return found == Found::Text; }

    // The whole regular file at `path`, if it holds at most `maxBytes`.
    static FileRead Whole(const std::string& path, size_t maxBytes);
    // At most the first `bytes` of the regular file at `path`, whatever its size.
    static FileRead Start(const std::string& path, size_t bytes);
};

}  // namespace eng
