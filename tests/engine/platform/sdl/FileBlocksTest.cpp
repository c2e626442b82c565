// A file read through its kept blocks gives exactly the file's bytes, and
// reads each block from the file once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/sdl/FileBlocks.h"

namespace eng {
namespace {

constexpr Sint64 kB = Sint64(FileBlocks::kBlock);

// A file of `size` bytes that are not the same from block to block, removed with the fixture.
struct TempFile {
    std::filesystem::path path;
    std::string bytes;
    explicit TempFile(size_t size, const char* name = "blocks.bin") {
        path = std::filesystem::temp_directory_path() / ("tt_blocks_" + std::to_string(::getpid()) + "_" + name);
        for (size_t i = 0; i < size; ++i) bytes += char((i * 7919 + i / 251) & 0xFF);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TempFile() { std::filesystem::remove(path); }
};

TEST(FileBlocks, StreamReadsGiveTheFilesBytes) {
    // Two whole blocks and a part of a third.
    const TempFile file(size_t(2 * kB + 1000));
    const Sint64 size = Sint64(file.bytes.size());
    std::string why;
    auto blocks = FileBlocks::Open(file.path.string(), why);
    ASSERT_TRUE(blocks) << why;
    EXPECT_EQ(blocks->Size(), uint64_t(size));
    SDL_RWops* rw = blocks->Stream();
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWsize(rw), size);
    struct Case {
        const char* what;
        Sint64 offset;
        int whence;
        Sint64 at;    // where the seek puts the stream
        size_t want;  // bytes asked for
        size_t got;   // bytes the file has there
    };
    const Case cases[] = {
        {"the start", 0, RW_SEEK_SET, 0, 16, 16},
        {"a whole block", kB, RW_SEEK_SET, kB, size_t(kB), size_t(kB)},
        {"across one block edge", kB - 5, RW_SEEK_SET, kB - 5, 10, 10},
        {"across two block edges", kB - 3, RW_SEEK_SET, kB - 3, size_t(kB + 10), size_t(kB + 10)},
        {"the whole file", 0, RW_SEEK_SET, 0, size_t(size), size_t(size)},
        {"more than the file", 0, RW_SEEK_SET, 0, size_t(size + 500), size_t(size)},
        {"running over the end", size - 10, RW_SEEK_SET, size - 10, 100, 10},
        {"the last byte, from the end", -1, RW_SEEK_END, size - 1, 4, 1},
        {"at the end", 0, RW_SEEK_END, size, 4, 0},
        {"past the end", 100, RW_SEEK_END, size + 100, 4, 0},
        // The reads before left the stream at size + 100.
        {"back from where it is", -(size + 100) + 2 * kB + 7, RW_SEEK_CUR, 2 * kB + 7, 20, 20},
        {"on from where it is", 1, RW_SEEK_CUR, 2 * kB + 28, 3, 3},
        {"zero length", 300, RW_SEEK_SET, 300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SDL_RWseek(rw, c.offset, c.whence), c.at);
        std::vector<char> into(c.want + 1, '\x5A');
        ASSERT_EQ(SDL_RWread(rw, into.data(), 1, c.want), c.got);
        EXPECT_EQ(std::string(into.data(), c.got), file.bytes.substr(size_t(std::min(c.at, size)), c.got));
        EXPECT_EQ(into[c.got], '\x5A') << "wrote past what it read";
        EXPECT_EQ(SDL_RWtell(rw), c.at + Sint64(c.got));
    }
    // Objects larger than a byte: only whole ones count, the position moves by the bytes read.
    SDL_RWseek(rw, size - 10, RW_SEEK_SET);
    char four[12];
    EXPECT_EQ(SDL_RWread(rw, four, 4, 3), 2u);
    EXPECT_EQ(SDL_RWtell(rw), size);
    // A seek before the start fails and leaves the position.
    SDL_RWseek(rw, 50, RW_SEEK_SET);
    EXPECT_EQ(SDL_RWseek(rw, -51, RW_SEEK_CUR), -1);
    EXPECT_EQ(SDL_RWseek(rw, -1, RW_SEEK_SET), -1);
    EXPECT_EQ(SDL_RWtell(rw), 50);
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u);
    SDL_RWclose(rw);
}

TEST(FileBlocks, EachBlockIsReadFromTheFileOnce) {
    const TempFile file(size_t(5 * kB + 17));
    std::string why;
    auto blocks = FileBlocks::Open(file.path.string(), why);
    ASSERT_TRUE(blocks) << why;
    EXPECT_EQ(blocks->FileReads(), 0u) << "read before asked";
    // Two streams over the same blocks, each with its own position.
    SDL_RWops* a = blocks->Stream();
    SDL_RWops* b = blocks->Stream();
    char got[64];
    // Within block 1, twice: one read of the file.
    SDL_RWseek(a, kB + 10, RW_SEEK_SET);
    SDL_RWread(a, got, 1, 20);
    SDL_RWseek(b, kB + 40, RW_SEEK_SET);
    SDL_RWread(b, got, 1, 20);
    EXPECT_EQ(blocks->FileReads(), 1u);
    EXPECT_EQ(SDL_RWtell(a), kB + 30);
    // Across blocks 1 and 2: only block 2 is new.
    SDL_RWseek(a, 2 * kB - 8, RW_SEEK_SET);
    SDL_RWread(a, got, 1, 16);
    EXPECT_EQ(blocks->FileReads(), 2u);
    EXPECT_EQ(std::string(got, 16), file.bytes.substr(size_t(2 * kB - 8), 16));
    // Then the whole file, back to front in small reads and once whole: each block once.
    for (Sint64 at = Sint64(file.bytes.size()) - 30; at >= 0; at -= 30) {
        SDL_RWseek(b, at, RW_SEEK_SET);
        SDL_RWread(b, got, 1, 30);
    }
    std::string whole(file.bytes.size(), '\0');
    SDL_RWseek(a, 0, RW_SEEK_SET);
    EXPECT_EQ(SDL_RWread(a, whole.data(), 1, whole.size()), whole.size());
    EXPECT_EQ(whole, file.bytes);
    EXPECT_EQ(blocks->FileReads(), 6u);
    EXPECT_EQ(blocks->KeptBlocks(), 6u);
    SDL_RWclose(a);
    SDL_RWclose(b);
}

TEST(FileBlocks, AFileThatCannotBeReadSaysWhy) {
    const TempFile empty(0, "empty.bin");
    const auto dir = std::filesystem::temp_directory_path();
    for (const auto& [path, words] : {std::pair{empty.path.string(), "empty"},
                                       std::pair{(dir / "tt_blocks_missing.bin").string(), "No such file"},
                                       std::pair{dir.string(), "not a regular file"}}) {
        std::string why;
        EXPECT_FALSE(FileBlocks::Open(path, why)) << path;
        EXPECT_NE(why.find(words), std::string::npos) << path << ": " << why;
    }
}

}  // namespace
}  // namespace eng
