/*
 * Finds the pixel size an SVG declares by scanning its text, with no XML parser and no rendering.
 * DeclaredSvgSize isolates the root start tag, Attribute pulls raw values out of it, and Length or
 * ViewBox turns those into positive, finite numbers. The file-based functions feed it the head of
 * a file, and the oversize and aspect checks build on that after testing the name. Whatever does
 * not read as a size becomes nullopt, so callers need a single test. Nothing is kept between
 * calls.
 */
#include "engine/assets/SvgSize.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/AssetSource.h"

namespace eng {
namespace {

// The value of attribute `name` in the tag text `tag`, if present.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Whitespace must come before the name, so a search for "width" passes over
        // "stroke-width".
        const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + name.size();
        // Moved on before the tests below, so that each continue resumes past this match instead
        // of finding it again for ever.
        at = p;
        if (!startsWord) continue;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const char quote = tag[p++];
        const size_t end = tag.find(quote, p);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(p, end - p);
    }
    return std::nullopt;
}

// A decimal number at the start of `v`, as std::from_chars reads one: no
// leading space or '+', no hex. The C++ library of the wasm build has no
// floating-point from_chars; there strtod reads it (its locale is "C").
// Returns the characters read, 0 when there is no number.
size_t ReadNumber(std::string_view v, double& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // A value out of a double's range sets ec and so counts as no number.
    return ec == std::errc() ? size_t(end - v.data()) : 0;
#else
    if (v.empty() || !(std::isdigit(static_cast<unsigned char>(v[0])) || v[0] == '-' || v[0] == '.')) return 0;
    size_t n = 0;
    while (n < v.size() && n < 64 && std::strchr("0123456789+-.eE", v[n])) ++n;
    const std::string text(v.substr(0, n));
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return size_t(end - text.c_str());
#endif
}

// A plain length: a number, optionally followed by "px". Percentages and
// other units say nothing about pixels.
std::optional<double> Length(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    // A bare "px" keeps its letters and then fails as a number.
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    double d = 0;
    // The number must use up the whole text: "50%" reads 2 of 3 characters and is refused, while
    // "50px" has been cut to "50" and gives 50.
    if (v.empty() || ReadNumber(v, d) != v.size() || !std::isfinite(d) || d <= 0) return std::nullopt;
    return d;
}

std::optional<SvgSize> ViewBox(std::string_view v) {
    std::vector<double> nums;
    size_t p = 0;
    // Reads up to five numbers, one more than a viewBox has, so that a fifth is noticed and
    // refused below.
    while (p < v.size() && nums.size() < 5) {
        while (p < v.size() && (std::isspace(static_cast<unsigned char>(v[p])) || v[p] == ',')) ++p;
        if (p >= v.size()) break;
        double d = 0;
        const size_t used = ReadNumber(v.substr(p), d);
        if (!used) return std::nullopt;
        nums.push_back(d);
        p += used;
    }
    if (nums.size() != 4 || !std::isfinite(nums[2]) || !std::isfinite(nums[3]) || nums[2] <= 0 || nums[3] <= 0)
        return std::nullopt;
    // The first two numbers are the origin and do not affect the size: "0 0 24 12" gives 24 by 12.
    return SvgSize{nums[2], nums[3]};
}

}  // namespace

std::optional<SvgSize> DeclaredSvgSize(std::string_view text) {
    // The root element: the first "<svg" start tag, past any declaration or comment.
    size_t at = 0;
    for (;;) {
        at = text.find("<svg", at);
        if (at == std::string_view::npos) return std::nullopt;
        const size_t after = at + 4;
        // The name must end here, so a longer one such as "<svgfoo" is passed over and the search
        // goes on.
        if (after < text.size() && (std::isspace(static_cast<unsigned char>(text[after])) || text[after] == '>' ||
                                    text[after] == '/'))
            break;
        at = after;
    }
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(at, close - at);
    auto w = Attribute(tag, "width");
    auto h = Attribute(tag, "height");
    // Both sides must be plain lengths. With width="100%" or only one of the two present, the
    // viewBox decides instead.
    if (w && h) {
        auto lw = Length(*w), lh = Length(*h);
        if (lw && lh) return SvgSize{*lw, *lh};
    }
    if (auto vb = Attribute(tag, "viewBox")) return ViewBox(*vb);
    return std::nullopt;
}

std::optional<SvgSize> DeclaredSvgSizeOfFile(const std::string& path) {
    const auto head = Assets::ReadStart(path, 64 * 1024);
    if (!head) return std::nullopt;
    return DeclaredSvgSize(*head);
}

// The ending is compared in lower case, and a bare ".svg" with nothing before it does not count.
bool IsSvgFile(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0; }

std::string OversizedSvg(const std::string& path) {
    if (!IsSvgFile(path)) return "";
    const auto size = DeclaredSvgSizeOfFile(path);
    // A side of exactly kMaxDeclaredSvgSide still passes; one side above it is enough to refuse.
    if (!size || (size->w <= kMaxDeclaredSvgSide && size->h <= kMaxDeclaredSvgSide)) return "";
    char dims[64];
    std::snprintf(dims, sizeof dims, "%.0f x %.0f", size->w, size->h);
    return std::string("declares ") + dims + " px, more than " + std::to_string(kMaxDeclaredSvgSide) + " on a side";
}

std::optional<float> DeclaredSvgAspect(const std::string& path) {
    if (!IsSvgFile(path)) return std::nullopt;
    const auto size = DeclaredSvgSizeOfFile(path);
    if (!size) return std::nullopt;
    // Both sides are above zero whenever a size is returned, so this never divides by zero.
    return float(size->w / size->h);
}

}  // namespace eng
