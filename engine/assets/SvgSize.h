#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The size an SVG declares on its root element: width and height when both
// are plain numbers (or "px"), else the viewBox's. Read from the text alone,
// so a picture can be judged before anything rasterises it.
struct SvgSize {
    double w = 0;
    double h = 0;
};

// The declared size in `text`, or nullopt when the root element says none
// that can be read.
std::optional<SvgSize> DeclaredSvgSize(std::string_view text);

// The same for the file at `path` (its first 64 KB); nullopt when it cannot
// be read or declares nothing.
std::optional<SvgSize> DeclaredSvgSizeOfFile(const std::string& path);

// The file at `path` is an SVG (by its name).
bool IsSvgFile(const std::string& path);

// An SVG declaring a larger side is refused before anything rasterises it.
constexpr int kMaxDeclaredSvgSide = 8192;
// Why the picture at `path` must not be rasterised ("" when it may): an SVG
// declaring more than kMaxDeclaredSvgSide on a side. Front ends draw such a
// picture as a plain rect and say so once.
std::string OversizedSvg(const std::string& path);
// Width over height as the SVG at `path` declares it (never by rasterising
// it: that could take any amount of memory); nullopt when it declares none.
std::optional<float> DeclaredSvgAspect(const std::string& path);

}  // namespace eng
