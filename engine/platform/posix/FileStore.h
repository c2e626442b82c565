#pragma once
#include <string>
#include <string_view>

#include "engine/store/StoreText.h"
#include "engine/store/TextStore.h"

namespace eng {

// The desktop store (POSIX): a small text file in the store's text form
// (engine/store/StoreText.h). Changes collect in memory and a flush rewrites
// the file whole and atomically (temporary file, fsync, rename, fsync of the
// folder), so a crash leaves the old or the new contents, never a cut file,
// and every change of one flush lands together. Only a regular file of at
// most kMaxBytes is read, and opening never waits (a FIFO in its place is refused). A
// damaged file is reported once, kept aside as <path>.damaged-<n> and read up
// to its first bad line (all of it, when only the check fails); nothing here
// throws towards the game. A save keeps the file's permission bits.
class FileStore : public TextStore {
public:
    // Open (or start) the store at `path`, creating its folder if missing.
    explicit FileStore(std::string path);
    // Flushes what is still unwritten.
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // How many times the file has been rewritten (tests, benchmarks).
    int Rewrites() const { return rewrites; }

    // A larger file is not a store this game wrote: it is kept aside unread.
    static constexpr size_t kMaxBytes = StoreText::kMaxBytes;
    // The check line's value for `body`.
    static uint32_t Crc32(std::string_view body) { return StoreText::Crc32(body); }

    // The file this store reads and writes.
    const std::string& Path() const { return path; }
    // $XDG_DATA_HOME/<app>/store.txt, else ~/.local/share/<app>/store.txt.
    static std::string DefaultPath(const std::string& app);

private:
    void Load();
    void KeepAside(const std::string& reason, size_t valuesRead);
    void Save() override;

    std::string path;
    int rewrites = 0;
};

}  // namespace eng
