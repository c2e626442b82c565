#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/FileRead.h"

namespace eng {

// Where the game's files (scenes, catalogues, texts, pictures, sounds) are
// read from. Paths are the ones the engine builds from the assets folder
// ("assets/scenes/start.json"); the source decides what they mean. The
// default reads files from disk; a front end without one (a browser page's
// preloaded files) puts its own in with Assets::SetSource.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole file at `path`; nothing when it cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    // At most the first `limit` bytes of the file (a picture's header);
    // nothing when it cannot be read. By default the whole file, cut.
    virtual std::optional<std::string> ReadStart(const std::string& path, size_t limit) const;
    // What is at `path`: its text, nothing, or why it cannot be read (for a
    // reader whose missing file means something else than a bad one). By
    // default from Read, where nothing read is Missing.
    virtual FileRead Fetch(const std::string& path) const;
};

// Files on disk, as the paths name them, through FileRead: only regular
// files of at most kMaxBytes are read, and opening never waits.
class DiskAssets : public AssetSource {
public:
    // No file of the game comes near this; past it, a file is not ours.
    static constexpr size_t kMaxBytes = 16u << 20;
    std::optional<std::string> Read(const std::string& path) const override;
    std::optional<std::string> ReadStart(const std::string& path, size_t limit) const override;
    FileRead Fetch(const std::string& path) const override;
};

// The process's asset source (a setting of the process, like the component
// registry: every run reads through it).
struct Assets {
    // The whole file at `path` from the current source.
    static std::optional<std::string> Read(const std::string& path);
    static std::optional<std::string> ReadStart(const std::string& path, size_t limit);
    static FileRead Fetch(const std::string& path);
    // Read through `source` from now on; empty: back to files on disk.
    static void SetSource(std::shared_ptr<const AssetSource> source);
};

}  // namespace eng
