#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tests/engine/base/TempDir.h"

// Things a reader of outside data finds in a file's place, made in a fresh
// folder under /tmp that goes with the fixture.
class HostileFiles : public TempDir {
public:
    // A regular file holding `text`.
    std::string Text(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    // A FIFO: opened for reading without O_NONBLOCK, it waits for a writer.
    std::string Fifo(const std::string& name) const {
        ::mkfifo(Path(name).c_str(), 0600);
        return Path(name);
    }
    // A link to /dev/zero: read to its end, it never ends.
    std::string LinkToZero(const std::string& name) const {
        std::error_code ec;
        std::filesystem::create_symlink("/dev/zero", Path(name), ec);
        return Path(name);
    }
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(Path(name));
        return Path(name);
    }
    // A file of `bytes` (a hole after `head`, so it costs no disk).
    std::string Sized(const std::string& name, uintmax_t bytes, const std::string& head = "") const {
        Text(name, head);
        std::filesystem::resize_file(Path(name), bytes);
        return Path(name);
    }
    // `levels` JSON arrays, one inside the other.
    static std::string Nested(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }
};

// Runs `read`, which must not wait on the FIFO at `fifo`. Should it wait all
// the same, after a few seconds a writer opens the FIFO's other end and shuts
// it, so the reader sees an empty file and goes on: the test then fails on
// what it read and on WaitedForAWriter, instead of hanging.
class FifoFailSafe {
public:
    explicit FifoFailSafe(std::string fifo) : path(std::move(fifo)), writer([this] { Watch(); }) {}
    ~FifoFailSafe() {
        {
            std::lock_guard<std::mutex> l(m);
            done = true;
        }
        cv.notify_all();
        writer.join();
    }
    FifoFailSafe(const FifoFailSafe&) = delete;
    FifoFailSafe& operator=(const FifoFailSafe&) = delete;

    // The reader was found waiting on the FIFO and let go.
    bool WaitedForAWriter() const { return acted; }

private:
    void Watch() {
        std::unique_lock<std::mutex> l(m);
        if (cv.wait_for(l, std::chrono::seconds(5), [this] { return done; })) return;
        // Without a reader inside open(), a non-blocking open for writing fails (ENXIO); try until one is.
        while (!cv.wait_for(l, std::chrono::milliseconds(20), [this] { return done; })) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                acted = true;
                ::close(fd);
            }
        }
    }

    std::string path;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::atomic<bool> acted{false};
    std::thread writer;
};
