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

}  // namespace

FileStore::FileStore(std::string path_) : path(std::move(path_)) {
    std::error_code ec;
    std::filesystem::create_directories(FolderOf(path), ec);
    if (ec) Log::Write("store: cannot create the folder of " + path + ": " + ec.message());
    // A temporary file left by a crash mid-write is never the store: the
    // rename that would have made it one never happened.
    ::unlink((path + ".tmp").c_str());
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
    const FileRead file = FileRead::Whole(path, kMaxBytes);
    if (file.found == FileRead::Found::Refused) {
        writable = false;
        Log::Write("store: cannot read " + path + ": " + file.why + "; starting empty and leaving it untouched");
        return;
    }
    if (file.found == FileRead::Found::Missing) return;
    if (file.found == FileRead::Found::TooBig) {
        KeepAside("larger than " + std::to_string(kMaxBytes / 1024) + " KB", 0);
        return;
    }

    StoreText::Contents read = StoreText::Read(file.text);
    values = std::move(read.values);
    texts = std::move(read.texts);
    if (!read.damage.empty()) KeepAside(read.damage, values.size() + texts.size());
}

void FileStore::KeepAside(const std::string& reason, size_t valuesRead) {
    // A hard link keeps the original in place until the clean rewrite below
    // replaces it, and link() never overwrites an earlier kept-aside copy.
    std::string aside;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            aside = candidate;
            break;
        }
        if (errno == EEXIST) continue;
        // No hard links on this file system: move it instead, still never
        // onto an existing name.
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) aside = candidate;
        break;
    }
    std::string line = "store: " + path + " is damaged (" + reason + "); ";
    if (aside.empty()) {
        // Without a safe copy, rewriting would lose the damaged original.
        writable = false;
        line += "could not keep it aside, so it is left untouched";
    } else {
        line += "kept aside as " + aside;
    }
    line += "; read " + std::to_string(valuesRead) + " value(s)";
    Log::Write(line);
    // Store what was readable, so the next launch starts clean from it.
    if (writable) Save();
}

void FileStore::Save() {
    if (!writable) return;
    const std::string tmp = path + ".tmp";
    const std::string text = StoreText::Write(values, texts);

    // The new file takes the old one's permission bits (a store the player
    // made read-only stays so); a new store gets the usual 0644 less umask.
    struct stat old {};
    const bool keepMode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::string failure;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        failure = "cannot create " + tmp + ": " + ErrnoText(errno);
    } else {
        bool ok = (!keepMode || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, text) && ::fsync(fd) == 0;
        int err = errno;
        ::close(fd);
        if (!ok) {
            failure = "cannot write " + tmp + ": " + ErrnoText(err);
        } else if (::rename(tmp.c_str(), path.c_str()) != 0) {
            failure = "cannot replace " + path + ": " + ErrnoText(errno);
        }
        if (!failure.empty()) ::unlink(tmp.c_str());
    }
    if (failure.empty()) {
        ++rewrites;
        // The rename is durable only once the folder's entry is on disk.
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
