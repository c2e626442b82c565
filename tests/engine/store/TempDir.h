/*
 * Gives a test a folder of its own on disk and whole-file helpers that read and write bytes
 * unchanged.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under /tmp for one test, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/tt-store-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        // Stays empty when no folder could be made, and the destructor then removes nothing.
        dir = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    const std::string& Dir() const { return dir; }

private:
    std::string dir;
};

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
