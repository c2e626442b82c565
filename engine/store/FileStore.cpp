#include "engine/store/FileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr std::string_view kHeader = "tomato-table-store 1";
constexpr std::string_view kEnd = "end";

std::string ErrnoText(int err) { return std::strerror(err); }

// Keys go into the file verbatim; these characters would split or merge lines.
bool KeyFitsFile(const std::string& key) {
    return !key.empty() && key.find_first_of("=\n") == std::string::npos;
}

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Whole-file read. Returns false with `err` set when the file exists but
// cannot be read; a missing file (or folder) reads as absent (`exists` false).
bool ReadWhole(const std::string& path, std::string& out, bool& exists, int& err) {
    exists = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT || err == ENOTDIR;
    }
    exists = true;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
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

int32_t FileStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void FileStore::SetInt(const std::string& key, int32_t value) {
    if (!KeyFitsFile(key)) {
        std::string shown;
        for (char ch : key) shown += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        Log::Write("store: refused key \"" + shown + "\" (empty, or holds '=' or a line break)");
        return;
    }
    auto it = values.find(key);
    if (it != values.end() && it->second == value) return;
    values[key] = value;
    Save();
}

bool FileStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void FileStore::DeleteAll() {
    values.clear();
    Save();
}

std::map<std::string, int32_t> FileStore::All() const { return values; }

std::string FileStore::DefaultPath() {
    const std::string tail = "tomato-table/store.txt";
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
    std::string text;
    bool exists = false;
    int err = 0;
    if (!ReadWhole(path, text, exists, err)) {
        writable = false;
        Log::Write("store: cannot read " + path + ": " + ErrnoText(err) +
                   "; starting empty and leaving the file untouched");
        return;
    }
    if (!exists) return;

    // Only lines ending in '\n' are whole; the writer always ends the file so.
    size_t pos = 0;
    int lineNo = 0;
    bool sawEnd = false;
    std::string damage;
    while (damage.empty() && pos < text.size()) {
        size_t nl = text.find('\n', pos);
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (nl == std::string::npos) {
            damage = where + "cut off";
            break;
        }
        std::string_view line(text.data() + pos, nl - pos);
        pos = nl + 1;
        if (sawEnd) {
            damage = where + "text after the end line";
        } else if (lineNo == 1) {
            if (line != kHeader) damage = where + "not a store header";
        } else if (line == kEnd) {
            sawEnd = true;
        } else {
            size_t eq = line.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                damage = where + "not key=value";
                continue;
            }
            std::string key(line.substr(0, eq));
            std::string_view num = line.substr(eq + 1);
            int32_t value = 0;
            auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
            if (ec != std::errc() || end != num.data() + num.size() || num.empty()) {
                damage = where + "bad number";
            } else if (values.count(key)) {
                damage = where + "key \"" + key + "\" twice";
            } else {
                values[key] = value;
            }
        }
    }
    if (damage.empty() && text.empty()) damage = "empty file";
    if (damage.empty() && !sawEnd) damage = "cut off after line " + std::to_string(lineNo);
    if (!damage.empty()) KeepAside(damage, values.size());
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
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    text += kEnd;
    text += '\n';

    std::string failure;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = "cannot create " + tmp + ": " + ErrnoText(errno);
    } else {
        bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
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
