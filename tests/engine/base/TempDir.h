#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/base/TestFiles.h"

// A fresh folder under /tmp for one test, removed with everything in it.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/tt-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        dir = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    const std::string& Dir() const { return dir; }

private:
    std::string dir;
};
