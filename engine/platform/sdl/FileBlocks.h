#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

namespace eng {

// A file read in blocks of kBlock bytes: a block is read from the file
// (pread) the first time a read touches it and kept from then on, so each
// part of the file is read at most once and only the parts asked for are in
// memory. The file's size is taken when it opens.
class FileBlocks {
public:
    // Small, as a font's reads are: a glyph is a few hundred bytes, and a
    // face's set-up reads glyphs spread over the whole file (a window's
    // start keeps about 620 KB of a 5 MB CJK font in 1 KiB blocks, 1.1 MB
    // in 4 KiB ones).
    static constexpr size_t kBlock = 1024;

    // Opens `path`; nullptr and `why` set when it cannot be opened, is no
    // regular file or is empty.
    static std::unique_ptr<FileBlocks> Open(const std::string& path, std::string& why);
    ~FileBlocks();
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    uint64_t Size() const { return size_; }
    // Up to `n` bytes from `at` into `into`; fewer at the file's end (none
    // past it) or when the file cannot be read.
    size_t ReadAt(uint64_t at, void* into, size_t n);
    // A stream over the blocks with a position of its own (seeking only moves
    // it); closing it leaves the blocks, which must outlive it.
    SDL_RWops* Stream();

    // Reads made of the file so far, and blocks kept.
    size_t FileReads() const { return fileReads_; }
    size_t KeptBlocks() const { return kept_; }

private:
    FileBlocks(int fd, uint64_t size);
    // Block `i`, read now if it is not kept yet; nullptr when it cannot be read.
    const char* Block(uint64_t i);

    int fd_;
    uint64_t size_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t fileReads_ = 0, kept_ = 0;
};

}  // namespace eng
