#include "engine/base/AssetSource.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace eng {
namespace {
std::shared_ptr<const AssetSource>& Current() {
    static std::shared_ptr<const AssetSource> source = std::make_shared<DiskAssets>();
    return source;
}
}  // namespace

std::optional<std::string> AssetSource::ReadStart(const std::string& path, size_t limit) const {
    auto text = Read(path);
    if (text && text->size() > limit) text->resize(limit);
    return text;
}

std::optional<std::string> DiskAssets::Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::optional<std::string> DiskAssets::ReadStart(const std::string& path, size_t limit) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(limit, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    if (in.bad()) return std::nullopt;
    head.resize(size_t(in.gcount()));
    return head;
}

std::optional<std::string> Assets::Read(const std::string& path) { return Current()->Read(path); }

std::optional<std::string> Assets::ReadStart(const std::string& path, size_t limit) {
    return Current()->ReadStart(path, limit);
}

void Assets::SetSource(std::shared_ptr<const AssetSource> source) {
    Current() = source ? std::move(source) : std::make_shared<DiskAssets>();
}

}  // namespace eng
