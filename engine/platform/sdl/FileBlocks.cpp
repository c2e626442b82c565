/*
 * Serves random-access reads of one regular file from memory, loading it piece by piece on demand.
 * ReadAt splits a byte range at block borders and copies from what Block returns, which reads the
 * file only for a block not yet held. Stream wraps the same ReadAt in SDL's callback table, so
 * several streams can share the blocks while each keeps its own position.
 */
#include "engine/platform/sdl/FileBlocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

std::unique_ptr<FileBlocks> FileBlocks::Open(const std::string& path, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // Each failed check only sets `why` and falls through to the close below; on success the new
    // object owns the descriptor.
    if (fstat(fd, &st) != 0) why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) why = "not a regular file";
    else if (st.st_size <= 0) why = "the file is empty";
    else return std::unique_ptr<FileBlocks>(new FileBlocks(fd, uint64_t(st.st_size)));
    close(fd);
    return nullptr;
}

// Rounds up so a partial tail gets a slot: 2500 bytes make 3 blocks, the last holding 452.
FileBlocks::FileBlocks(int fd, uint64_t size) : fd_(fd), size_(size), blocks_((size + kBlock - 1) / kBlock) {}

FileBlocks::~FileBlocks() { close(fd_); }

// `i` must be below the block count; ReadAt ensures it by clamping to the size first.
const char* FileBlocks::Block(uint64_t i) {
    if (blocks_[i]) return blocks_[i].get();
    const uint64_t start = i * kBlock;
    const size_t want = size_t(std::min<uint64_t>(kBlock, size_ - start));
    auto bytes = std::make_unique<char[]>(want);
    for (size_t got = 0; got < want;) {
        ++fileReads_;
        // pread may return less than asked, so the loop continues at `start + got` until the block
        // is whole.
        const ssize_t n = pread(fd_, bytes.get() + got, want - got, off_t(start + got));
        if (n < 0 && errno == EINTR) continue;
        // An error, or the file cut short since it opened: nothing kept, so
        // no read returns bytes the file never had.
        if (n <= 0) return nullptr;
        got += size_t(n);
    }
    ++kept_;
    blocks_[i] = std::move(bytes);
    return blocks_[i].get();
}

size_t FileBlocks::ReadAt(uint64_t at, void* into, size_t n) {
    if (at >= size_) return 0;
    n = size_t(std::min<uint64_t>(n, size_ - at));
    size_t done = 0;
    while (done < n) {
        const uint64_t pos = at + done;
        const char* block = Block(pos / kBlock);
        if (!block) break;
        const size_t offset = size_t(pos % kBlock);
        // Stops at the block's border: 100 bytes from 1000 take 24 from block 0, then 76 from
        // block 1.
        const size_t take = std::min(n - done, kBlock - offset);
        std::memcpy(static_cast<char*>(into) + done, block + offset, take);
        done += take;
    }
    return done;
}

namespace {
struct StreamState {
    FileBlocks* blocks;
    Sint64 position = 0;
};
StreamState& StateOf(SDL_RWops* rw) { return *static_cast<StreamState*>(rw->hidden.unknown.data1); }
}  // namespace

SDL_RWops* FileBlocks::Stream() {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new StreamState{this};
    rw->size = [](SDL_RWops* c) { return Sint64(StateOf(c).blocks->Size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        StreamState& s = StateOf(c);
        const Sint64 base = whence == RW_SEEK_SET ? 0
                            : whence == RW_SEEK_CUR ? s.position
                            : whence == RW_SEEK_END ? Sint64(s.blocks->Size())
                                                    : -1;
        if (base < 0) return SDL_SetError("seek: unknown whence %d", whence);
        // Tested before adding, so the sum cannot overflow. A position past the end is allowed;
        // reads there return 0.
        if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base))
            return SDL_SetError("seek: position out of range");
        return s.position = base + offset;
    };
    rw->read = [](SDL_RWops* c, void* into, size_t size, size_t n) -> size_t {
        StreamState& s = StateOf(c);
        if (size == 0 || n == 0 || n > SIZE_MAX / size) return 0;
        const size_t got = s.blocks->ReadAt(uint64_t(s.position), into, size * n);
        s.position += Sint64(got);
        // Counts whole items only, though the position moves by every byte copied: with 10 bytes
        // left and size 4, it returns 2 and moves 10.
        return got / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t {
        SDL_SetError("a file's blocks are read only");
        return 0;
    };
    rw->close = [](SDL_RWops* c) {
        delete &StateOf(c);
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace eng
