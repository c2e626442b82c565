/*
 * Checks which paths the file reader opens and how much it takes from them, using real files,
 * links, folders and FIFOs made in a temporary folder. Each test owns one such folder, and table
 * rows hold lambdas that run only when the loop reaches them. Whole reads are held to a byte cap,
 * while reads of a start take a few bytes from a file of any size. The disk asset source is then
 * put through the same kinds of path, where a refusal shows as an empty optional or as a reason
 * from Fetch.
 */
#include "engine/base/FileRead.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/base/AssetSource.h"
#include "tests/engine/base/HostileFiles.h"

namespace eng {
namespace {

using Found = FileRead::Found;

// Every kind of thing in a file's place, read whole under a cap of 100 bytes
// and by its start: what is found, and the words that say why not.
TEST(FileRead, OnlyARegularFileWithinItsCapIsRead) {
    HostileFiles files;
    const struct {
        const char* what;
        std::function<std::string()> make;
        Found whole;
        Found start;   // the first 4 bytes
        const char* why;  // part of the reason given, "" when read
    } cases[] = {
        {"a file", [&] { return files.Text("a", "hello"); }, Found::Text, Found::Text, ""},
        {"an empty file", [&] { return files.Text("e", ""); }, Found::Text, Found::Text, ""},
        {"a file at its cap", [&] { return files.Text("c", std::string(100, 'x')); }, Found::Text, Found::Text, ""},
        {"a file a byte over its cap", [&] { return files.Text("o", std::string(101, 'x')); }, Found::TooBig, Found::Text,
         "larger than"},
        {"a huge file with a hole", [&] { return files.Sized("h", uintmax_t(8) << 30, "true"); }, Found::TooBig,
         Found::Text, "larger than"},
        {"nothing", [&] { return files.Path("gone"); }, Found::Missing, Found::Missing, ""},
        {"nothing, in a folder that is a file", [&] { return files.Text("f", "x") + "/inside"; }, Found::Missing,
         Found::Missing, ""},
        {"a folder", [&] { return files.Folder("d"); }, Found::Refused, Found::Refused, "a folder"},
        {"a link to /dev/zero", [&] { return files.LinkToZero("z"); }, Found::Refused, Found::Refused,
         "not a regular file"},
        {"a link to a file", [&] {
             files.Text("target", "linked");
             // This overload throws on failure, so a link that could not be made ends the test
             // here instead of passing as a missing file.
             std::filesystem::create_symlink(files.Path("target"), files.Path("l"));
             return files.Path("l");
         },
         Found::Text, Found::Text, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called once for each row: a second call would fail on the symlink that already exists.
        const std::string path = c.make();
        const FileRead whole = FileRead::Whole(path, 100);
        EXPECT_EQ(whole.found, c.whole) << whole.why;
        // An empty `why` is found at position 0 of any string, so those rows do not check the
        // reason.
        EXPECT_NE(whole.why.find(c.why), std::string::npos) << whole.why;
        if (whole.found != Found::Text) {
            EXPECT_EQ(whole.text, "");
        }
        const FileRead start = FileRead::Start(path, 4);
        EXPECT_EQ(start.found, c.start) << start.why;
        EXPECT_LE(start.text.size(), 4u);
    }
    // The files made by the rows above stay on disk until `files` is destroyed, so they can be
    // read again here.
    EXPECT_EQ(FileRead::Whole(files.Path("a"), 100).text, "hello");
    EXPECT_EQ(FileRead::Start(files.Path("h"), 4).text, "true");
    // The size is that of the entire file, 8 * 2^30 = 8589934592 bytes, though only 4 were read.
    // The cast comes before the shift because the result does not fit in 32 bits.
    EXPECT_EQ(FileRead::Start(files.Path("h"), 4).size, uint64_t(8) << 30);
}

// A FIFO is refused at once, whole or by its start, and so through the disk
// asset source; the fail-safe writer only acts when a reader waits.
TEST(FileRead, AFifoIsRefusedWithoutWaitingForAWriter) {
    HostileFiles files;
    const std::string fifo = files.Fifo("fifo");
    const struct {
        const char* what;
        std::function<bool()> refused;
    } readers[] = {
        {"whole", [&] { return FileRead::Whole(fifo, 100).found == Found::Refused; }},
        {"its start", [&] { return FileRead::Start(fifo, 4).found == Found::Refused; }},
        {"as an asset", [&] { return !DiskAssets().Read(fifo) && !DiskAssets().ReadStart(fifo, 4); }},
        {"fetched as an asset", [&] { return DiskAssets().Fetch(fifo).why == "not a regular file"; }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        // Made before the read so that its five-second wait is already running, and made anew for
        // each reader so that one that waits does not mark the next.
        FifoFailSafe failSafe(fifo);
        EXPECT_TRUE(r.refused());
        EXPECT_FALSE(failSafe.WaitedForAWriter());
    }
}

TEST(FileRead, TheDiskAssetSourceKeepsToItsCap) {
    HostileFiles files;
    // One byte past the cap, with no head, so the whole file is a hole. It reads as zeros, hence
    // the three NUL bytes from ReadStart below.
    const std::string big = files.Sized("big.json", DiskAssets::kMaxBytes + 1);
    EXPECT_EQ(DiskAssets().Fetch(big).found, Found::TooBig);
    EXPECT_EQ(DiskAssets().Read(big), std::nullopt);
    EXPECT_EQ(DiskAssets().ReadStart(big, 3), std::string(3, '\0'));
    EXPECT_EQ(DiskAssets().Read(files.LinkToZero("zero")), std::nullopt);
}

}  // namespace
}  // namespace eng
