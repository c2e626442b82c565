#pragma once
#include <string>
#include <string_view>

#include "engine/store/StoreText.h"
#include "engine/store/TextStore.h"

namespace eng {

// The desktop store (POSIX): a small text file in the store's text form
// (engine/store/StoreText.h), with the save before it beside it as
// <path>.prev. Changes collect in memory and a flush first makes the file a
// hard link at <path>.prev (a copy where the file system has no links),
// then rewrites the file whole and atomically (temporary file, fsync,
// rename, fsync of the folder), so a crash leaves the old or the new
// contents, never a cut file, every change of one flush lands together, and
// the save before stays beside it. Only a regular file of at most kMaxBytes
// is read, and opening never waits (a FIFO in its place is refused). A
// damaged file is reported once, kept aside as <path>.damaged-<n>, and the
// save before it is played (TextStore::Open); nothing here throws towards
// the game. A save keeps the file's permission bits.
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
    // The file holding the save before the last one.
    std::string PreviousPath() const { return path + ".prev"; }
    // $XDG_DATA_HOME/<app>/store.txt, else ~/.local/share/<app>/store.txt.
    static std::string DefaultPath(const std::string& app);

private:
    void Load();
    std::string KeepAside() override;
    // Put the file, a sound save, in the previous save's place.
    void KeepAsPrevious();
    void Save() override;

    std::string path;
    // The file's text while it is a sound save (what the link-less copy writes).
    std::string savedText;
    int rewrites = 0;
};

}  // namespace eng
