#include "engine/base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// Shut the descriptor whatever way the read leaves.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string Megabytes(size_t bytes) {
    if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes / 1024) + " KB";
}

// Open `path` for reading without waiting and see that it is a regular file;
// reads at most `limit` bytes of it. `whole`: past `limit` is TooBig, not cut.
FileRead ReadFile(const std::string& path, size_t limit, bool whole) {
    FileRead r;
    const auto refuse = [&r](int err) {
        if (err != ENOENT && err != ENOTDIR) {
            r.found = FileRead::Found::Refused;
            r.why = std::strerror(err);
        }
        return r;
    };
    const auto notFile = [&r](const struct stat& st) {
        r.found = FileRead::Found::Refused;
        r.why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return r;
    };
    // A device is never opened at all: opening some has effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refuse(errno);
    if (!S_ISREG(st.st_mode)) return notFile(st);
    // O_NONBLOCK: should a FIFO take the file's place since, opening it for
    // reading would otherwise wait for a writer; the second look below
    // refuses it.
    Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (d.fd < 0) return refuse(errno);
    if (::fstat(d.fd, &st) != 0) return refuse(errno);
    if (!S_ISREG(st.st_mode)) return notFile(st);
    r.size = uint64_t(st.st_size);
    const auto tooBig = [&r, limit] {
        r.found = FileRead::Found::TooBig;
        r.text.clear();
        r.why = "larger than " + Megabytes(limit);
        return r;
    };
    if (whole && r.size > limit) return tooBig();
    r.text.reserve(size_t(std::min<uint64_t>(r.size, limit)));
    char buf[16384];
    while (r.text.size() < limit || whole) {
        // One byte past the cap is enough to know a whole read went over it.
        const size_t want = std::min(sizeof buf, limit - std::min(limit, r.text.size()) + (whole ? 1 : 0));
        const ssize_t n = ::read(d.fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.found = FileRead::Found::Refused;
            r.text.clear();
            r.why = std::strerror(errno);
            return r;
        }
        if (n == 0) break;
        r.text.append(buf, size_t(n));
        // The file grew while we read it.
        if (whole && r.text.size() > limit) return tooBig();
    }
    r.found = FileRead::Found::Text;
    return r;
}

}  // namespace

FileRead FileRead::Whole(const std::string& path, size_t maxBytes) { return ReadFile(path, maxBytes, true); }

FileRead FileRead::Start(const std::string& path, size_t bytes) { return ReadFile(path, bytes, false); }

}  // namespace eng
