#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>

#include "engine/assets/Resources.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/platform/common/NineSlice.h"
#include "engine/platform/common/PictureRules.h"
#include "engine/render/DrawList.h"

namespace eng {

// The window's pictures: each rasterised from its file at the size it is
// drawn (an SVG through IMG_LoadSizedSVG_RW), kept as a texture per (sprite,
// size) until it goes unused, and drawn whole or in nine pieces, tinted,
// turned and filled. Which pictures may be drawn and where they land are the
// shared PictureRules'; this holds only the raster and the blit.
class SdlPictures {
public:
    // Largest side of a rasterised picture, so a bad picture cannot exhaust memory.
    static constexpr int kMaxPictureSide = 2048;
    // Textures not drawn for this many frames go (old sizes after a resize).
    static constexpr uint64_t kEvictAfterFrames = 180;

    SdlPictures(SDL_Renderer* renderer, SpriteCatalogue sprites);
    ~SdlPictures();
    SdlPictures(const SdlPictures&) = delete;
    SdlPictures& operator=(const SdlPictures&) = delete;

    // Image `d` in the window fitted by `box`: its picture, else a plain rect.
    void Draw(const DrawItem& d, const Letterbox& box);
    // `d` is an opaque picture over all of `area` (window pixels): nothing under it shows.
    bool Covers(const DrawItem& d, const Letterbox& box, const SDL_Rect& area);
    // A frame begins; and ends, when textures long unused go.
    void StartFrame() { ++frame_; }
    void Evict();

    size_t Cached() const { return pictures_.size(); }

private:
    struct Raster {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel of the picture is fully opaque
    };
    using Key = std::tuple<std::string, int, int>;

    // A sliced picture as nine pieces; false when it cannot be (no picture or size), to draw it whole.
    bool DrawSliced(const DrawItem& d, const Letterbox& box);
    // The nine pieces put together, at `at` (window pixels, whole), on a
    // texture of their own, made once per sprite and cut; nullptr when the
    // renderer cannot draw into a texture.
    SDL_Texture* Assembled(const std::string& sprite, const Raster& pic, const SlicedPieces& pieces, const SDL_Rect& at);
    // The picture of `sprite` rasterised at w x h window pixels; nullptr when it has none.
    const Raster* Picture(const std::string& sprite, int w, int h);

    SDL_Renderer* renderer_;
    PictureRules rules_;
    SDL_Texture* white_ = nullptr;
    std::map<Key, Raster> pictures_;
    std::map<std::string, Raster> assembled_;  // sliced pictures put together, by sprite and cut
    uint64_t frame_ = 0;
};

}  // namespace eng
