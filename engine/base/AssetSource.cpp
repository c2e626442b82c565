/*
 * Routes the static Assets calls to one process-wide source, which starts as files on disk until
 * SetSource swaps it. The base class derives ReadStart and Fetch from Read, while the disk source
 * derives Read from Fetch.
 */
#include "engine/base/AssetSource.h"

#include <utility>

namespace eng {
namespace {
// Built on first use, and returned by reference so that SetSource can replace it in place.
std::shared_ptr<const AssetSource>& Current() {
    static std::shared_ptr<const AssetSource> source = std::make_shared<DiskAssets>();
    return source;
}
}  // namespace

std::optional<std::string> AssetSource::ReadStart(const std::string& path, size_t limit) const {
    auto text = Read(path);
    // Only a longer text is resized, since resize would pad a shorter one with zero bytes.
    if (text && text->size() > limit) text->resize(limit);
    return text;
}

FileRead AssetSource::Fetch(const std::string& path) const {
    FileRead r;
    if (auto text = Read(path)) {
        r.found = FileRead::Found::Text;
        r.text = std::move(*text);
        // Measured on r.text, as the move has already emptied the source string.
        r.size = r.text.size();
    }
    return r;
}

std::optional<std::string> DiskAssets::Read(const std::string& path) const {
    FileRead r = Fetch(path);
    if (!r.Read()) return std::nullopt;
    return std::move(r.text);
}

std::optional<std::string> DiskAssets::ReadStart(const std::string& path, size_t limit) const {
    FileRead r = FileRead::Start(path, limit);
    if (!r.Read()) return std::nullopt;
    return std::move(r.text);
}

FileRead DiskAssets::Fetch(const std::string& path) const { return FileRead::Whole(path, kMaxBytes); }

std::optional<std::string> Assets::Read(const std::string& path) { return Current()->Read(path); }

std::optional<std::string> Assets::ReadStart(const std::string& path, size_t limit) {
    return Current()->ReadStart(path, limit);
}

FileRead Assets::Fetch(const std::string& path) { return Current()->Fetch(path); }

void Assets::SetSource(std::shared_ptr<const AssetSource> source) {
    // Current never holds null, so the readers above dereference it unchecked.
    Current() = source ? std::move(source) : std::make_shared<DiskAssets>();
}

}  // namespace eng
