#include "engine/platform/posix/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/FileRead.h"
#include "engine/base/Log.h"
#include "engine/store/StoreText.h"

namespace eng {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Put `text` at `target` whole: a temporary file beside it, fsync, rename.
// The new file takes the permission bits of `modeOf` (a store the player made
// read-only stays so); a new store gets the usual 0644 less umask. "" when it
// landed, else what failed; the folder's entry is not yet synced.
std::string Replace(const std::string& target, const std::string& text, const std::string& modeOf) {
    const std::string tmp = target + ".tmp";
    struct stat old {};
    const bool keepMode = ::stat(modeOf.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return "cannot create " + tmp + ": " + ErrnoText(errno);
    std::string failure;
    bool ok = (!keepMode || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok) failure = "cannot write " + tmp + ": " + ErrnoText(err);
    else if (::rename(tmp.c_str(), target.c_str()) != 0) failure = "cannot replace " + target + ": " + ErrnoText(errno);
    if (!failure.empty()) ::unlink(tmp.c_str());
    return failure;
}

}  // namespace

FileStore::FileStore(std::string path_) : path(std::move(path_)) {
    std::error_code ec;
    std::filesystem::create_directories(FolderOf(path), ec);
    if (ec) Log::Write("store: cannot create the folder of " + path + ": " + ec.message());
    // A temporary file left by a crash mid-write is never the store: the
    // rename that would have made it one never happened.
    ::unlink((path + ".tmp").c_str());
    ::unlink((PreviousPath() + ".tmp").c_str());
    Load();
}

FileStore::~FileStore() {
    if (dirty || lastSaveFailed) Save();
}

std::string FileStore::DefaultPath(const std::string& app) {
    const std::string tail = app + "/store.txt";
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + tail;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && home[0]) return std::string(home) + "/.local/share/" + tail;
    return tail;
}

void FileStore::Load() {
    // The generation at `file`; false (with `why`) when something is there
    // that is not a file we may read.
    auto find = [](const std::string& file, Generation& g, std::string& why) {
        FileRead read = FileRead::Whole(file, kMaxBytes);
        if (read.found == FileRead::Found::Refused) {
            why = read.why;
            return false;
        }
        g.present = read.found != FileRead::Found::Missing;
        if (read.found == FileRead::Found::TooBig) g.fault = "larger than " + std::to_string(kMaxBytes / 1024) + " KB";
        g.text = std::move(read.text);
        return true;
    };
    Generation newest, previous;
    std::string why;
    if (!find(path, newest, why)) {
        writable = false;
        Log::Write("store: cannot read " + path + ": " + why + "; starting empty and leaving it untouched");
        return;
    }
    // A previous save that cannot be read is as good as none.
    if (!find(PreviousPath(), previous, why)) previous = {};
    Open(newest, previous, path);
    if (newestSound) savedText = std::move(newest.text);
}

std::string FileStore::KeepAside() {
    // A hard link keeps the original in place until the clean rewrite
    // replaces it, and link() never overwrites an earlier kept-aside copy.
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), candidate.c_str()) == 0) return candidate;
        if (errno == EEXIST) continue;
        // No hard links on this file system: move it instead, still never
        // onto an existing name.
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        break;
    }
    return "";
}

void FileStore::KeepAsPrevious() {
    const std::string previous = PreviousPath();
    const std::string tmp = previous + ".tmp";
    ::unlink(tmp.c_str());
    // A second name for the file costs no write, and the rename puts it in
    // the previous save's place at once.
    if (::link(path.c_str(), tmp.c_str()) == 0) {
        if (::rename(tmp.c_str(), previous.c_str()) != 0) ::unlink(tmp.c_str());
        return;
    }
    // No hard links on this file system: write the copy. Should it fail, the
    // older previous save stays, still a sound one.
    Replace(previous, savedText, path);
}

void FileStore::Save() {
    if (!writable) return;
    const std::string text = StoreText::Write(values, texts);
    // The previous save is in its place before the new one replaces the
    // file: at every moment at least one sound save is there.
    if (newestSound) KeepAsPrevious();
    const std::string failure = Replace(path, text, path);
    if (failure.empty()) {
        ++rewrites;
        savedText = text;
        newestSound = true;
        // The renames are durable only once the folder's entries are on disk.
        int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (!failure.empty() && !lastSaveFailed) {
        Log::Write("store: " + failure + "; values are kept in memory only");
    }
    lastSaveFailed = !failure.empty();
}

}  // namespace eng
