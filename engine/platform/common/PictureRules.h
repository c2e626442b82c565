#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/base/Math.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/render/DrawList.h"

namespace eng {

// Where an image of the draw list lands in the window, drawn whole.
struct ImagePlace {
    Vec2 center;         // window pixels: the rect's centre, which it turns about
    Vec2 size;           // window pixels: the whole rect, in its art's proportion with keepAspect
    float fill = 1;      // the share of the width drawn, from the left (0..1]
    bool operator==(const ImagePlace&) const = default;
};

// How a sliced image is cut: the art its borders count in, and the raster
// its nine pieces come out of (NineSlice).
struct SlicedPlace {
    Vec2 art;            // the art's declared size, art pixels
    Vec2 raster;         // rasterise at this size (whole pixels)
    bool shows = true;   // false: under half a pixel or nothing filled, nothing to draw
    bool operator==(const SlicedPlace&) const = default;
};

// What every window front end knows of its pictures before its own raster:
// the catalogue's file for a sprite, the size its art declares (an SVG's
// header, never rasterised), whether it may be rasterised at all (an SVG
// declaring more than kMaxDeclaredSvgSide may not), the sprites already
// reported (each is logged once, then drawn as a plain rect), and where an
// image item lands in the window. The front end keeps only its raster and
// its blit; the window and the page place every picture alike through this.
// One per front end, on its drawing thread; it caches what it reads.
class PictureRules {
public:
    // The size of a picture that is not an SVG, read by the front end's own
    // decoder; 0 x 0 when unknown. Without one such pictures have no size.
    using BitmapSize = std::function<Vec2(const std::string& file)>;

    explicit PictureRules(SpriteCatalogue sprites, BitmapSize bitmapSize = {});

    // The size `sprite`'s art declares, in art pixels; 0 x 0 when unknown (no
    // such sprite, no size declared). Read once a sprite.
    Vec2 ArtSize(const std::string& sprite);
    // Its art's width over height (for keepAspect); 1 when unknown.
    float Aspect(const std::string& sprite);
    // The file to rasterise `sprite` from; nullptr when it must not be: one
    // reported before, one the catalogue lacks, an SVG declaring too large a
    // side (the last two reported now). The file's size is read once a sprite.
    const std::string* Usable(const std::string& sprite);

    // Log "sprite NAME: what" unless something was logged of `sprite` already;
    // from then on it is not Usable.
    void Report(const std::string& sprite, const std::string& what);
    // Log `line` as it is, on the same terms.
    void ReportLine(const std::string& sprite, const std::string& line);
    bool Reported(const std::string& sprite) const { return reported_.count(sprite) != 0; }

    // Where image `d` lands drawn whole in a window fitted by `box`; nullopt
    // when nothing of it shows (under half a window pixel, nothing filled).
    std::optional<ImagePlace> Place(const DrawItem& d, const Letterbox& box);
    // How sliced image `d` is cut; nullopt when it is drawn whole instead (not
    // sliced, no sprite, no art size to count its borders in).
    std::optional<SlicedPlace> PlaceSliced(const DrawItem& d, const Letterbox& box);

private:
    SpriteCatalogue sprites_;
    BitmapSize bitmapSize_;
    std::map<std::string, Vec2> artSizes_;
    std::set<std::string> reported_;
    // Sprites whose file was found usable (not too large) once.
    std::set<std::string> usable_;
};

}  // namespace eng
