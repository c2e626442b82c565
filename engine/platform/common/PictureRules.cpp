/*
 * Answers what a sprite's art measures, whether it may be rasterised and where its draw item
 * lands. Sizes go from the catalogue entry through ArtSize's cache into Aspect, Place and
 * PlaceSliced, while Usable and the report methods share reported_, which bars a sprite for good.
 * The placing methods do not consult that set, so a place given for a sprite does not mean it is
 * Usable.
 */
#include "engine/platform/common/PictureRules.h"

#include <algorithm>

#include "engine/assets/SvgSize.h"
#include "engine/base/Log.h"
#include "engine/platform/common/NineSlice.h"

namespace eng {

PictureRules::PictureRules(SpriteCatalogue sprites, BitmapSize bitmapSize)
    : sprites_(std::move(sprites)), bitmapSize_(std::move(bitmapSize)) {}

Vec2 PictureRules::ArtSize(const std::string& sprite) {
    if (auto it = artSizes_.find(sprite); it != artSizes_.end()) return it->second;
    Vec2 size{0, 0};
    if (auto entry = sprites_.entries.find(sprite); entry != sprites_.entries.end()) {
        const std::string& file = entry->second.file;
        if (IsSvgFile(file)) {
            // The header says it: rasterising at the natural size could take
            // any amount of memory.
            if (auto s = DeclaredSvgSizeOfFile(file)) size = {float(s->w), float(s->h)};
        } else if (bitmapSize_) {
            size = bitmapSize_(file);
        }
    }
    // An unknown size is kept as 0 x 0 too, so a file that gave none is not read again for every
    // item.
    return artSizes_[sprite] = size;
}

float PictureRules::Aspect(const std::string& sprite) {
    const Vec2 s = ArtSize(sprite);
    return s.x > 0 && s.y > 0 ? s.x / s.y : 1.0f;
}

const std::string* PictureRules::Usable(const std::string& sprite) {
    // Asked before usable_, so a sprite that passed once is still refused when a later step
    // reports it.
    if (Reported(sprite)) return nullptr;
    auto entry = sprites_.entries.find(sprite);
    if (entry == sprites_.entries.end()) {
        Report(sprite, "no picture in sprites.json");
        return nullptr;
    }
    const std::string& file = entry->second.file;
    if (usable_.count(sprite)) return &file;
    if (const std::string why = OversizedSvg(file); !why.empty()) {
        Report(sprite, file + " " + why + "; drawn as a plain rect");
        return nullptr;
    }
    usable_.insert(sprite);
    return &file;
}

void PictureRules::Report(const std::string& sprite, const std::string& what) {
    ReportLine(sprite, "sprite " + sprite + ": " + what);
}

void PictureRules::ReportLine(const std::string& sprite, const std::string& line) {
    if (reported_.insert(sprite).second) Log::Write(line);
}

std::optional<ImagePlace> PictureRules::Place(const DrawItem& d, const Letterbox& box) {
    Vec2 size{d.size.x * box.scale, d.size.y * box.scale};
    // Fitted before the half-pixel test, which must see the size really drawn.
    if (d.keepAspect && !d.sprite.empty()) size = FitAspect(size, Aspect(d.sprite));
    const float fill = std::clamp(d.fill, 0.0f, 1.0f);
    if (size.x < 0.5f || size.y < 0.5f || fill <= 0) return std::nullopt;
    return ImagePlace{box.ToWindow(d.center), size, fill};
}

std::optional<SlicedPlace> PictureRules::PlaceSliced(const DrawItem& d, const Letterbox& box) {
    if (d.slice.Empty() || d.sprite.empty()) return std::nullopt;
    const Vec2 art = ArtSize(d.sprite);
    if (art.x <= 0 || art.y <= 0) return std::nullopt;
    // Still a value, since nullopt would have the item drawn whole: 10 units wide at scale 0.04 is
    // 0.4 pixels, so shows is false.
    if (d.size.x * box.scale < 0.5f || d.size.y * box.scale < 0.5f || d.fill <= 0) return SlicedPlace{art, {0, 0}, false};
    // The whole picture rasterised once at the scale its corners are drawn at.
    return SlicedPlace{art, SliceRasterSize(d, box, art), true};
}

}  // namespace eng
