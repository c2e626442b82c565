#pragma once
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SvgSize.h"
#include "engine/platform/common/Damage.h"
#include "engine/platform/common/FrontendError.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/render/DrawList.h"

namespace eng {

class KeyValueStore;

// The font to draw with: `explicitFile` if given, else $TT_FONT, else the one
// remembered in `settings` (FontSettings) while it is still there, else a
// CJK font found through fontconfig, remembered in `settings` from then on
// (`settings` may be null: nothing remembered). Throws FrontendError naming
// what it tried. `fromMemory`, when given, says whether it was the remembered one.
std::string FindFont(const std::string& explicitFile, KeyValueStore* settings = nullptr, bool* fromMemory = nullptr);

// Draws draw lists with one SDL renderer: SVG pictures rasterised at the
// size they are drawn and text laid out with SDL_ttf, both cached.
class SdlRenderer {
public:
    // Largest side of a rasterised picture, so a bad picture cannot exhaust memory.
    static constexpr int kMaxPictureSide = 2048;
    // An SVG declaring a larger side is refused before anything rasterises it.
    static constexpr int kMaxDeclaredSide = kMaxDeclaredSvgSide;
    // Tallest text block; lines past it are not drawn.
    static constexpr int kMaxTextHeight = 8192;

    SdlRenderer(SDL_Renderer* renderer, SpriteCatalogue sprites, const std::string& fontFile);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draw `scene` and `overlay` (both in canvas pixels) letterboxed into the
    // output. The composed canvas is kept (the software renderer's surface,
    // else a target texture copied out whole), and only the boxes where this
    // list differs from the last one drawn are drawn again, clipped.
    void Draw(const DrawList& scene, const std::vector<DrawItem>& overlay);
    // The next Draw draws everything (a new surface, lost texture contents).
    void Invalidate() { composed_ = false; }
    // Frames drawn whole and drawn in boxes, since the start.
    uint64_t FullDraws() const { return fullDraws_; }
    uint64_t PartialDraws() const { return partialDraws_; }
    // The fit of the canvas into the current output size.
    Letterbox Box() const;
    // The canvas's size in canvas pixels (the app's config says it).
    void SetCanvas(Vec2 canvas) { canvas_ = canvas; }

    size_t CachedPictures() const { return pictures_.size(); }
    size_t CachedTexts() const { return texts_.size(); }
    // Glyphs rasterised so far, each once per size.
    size_t CachedGlyphs() const { return glyphs_.size(); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel of the picture is fully opaque
    };
    // One glyph at one size, white, tinted when drawn.
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0, advance = 0, minX = 0;
    };
    // A text's lines at one size and width: where the glyphs go.
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int w = 1, h = 1;
        uint64_t lastUsed = 0;
    };
    using PictureKey = std::tuple<std::string, int, int>;
    using LayoutKey = std::tuple<std::string, int, int>;
    using TextKey = std::tuple<std::string, int, int, int>;

    // Draw every item of `items` that reaches into `clip` (window pixels), over the canvas's ground.
    void DrawRegion(const std::vector<DrawItem>& items, const SDL_Rect& clip, const Letterbox& box);
    // The window pixels `d` can touch.
    eng::Box DrawnBounds(const DrawItem& d, const Letterbox& box);
    // An opaque picture over the whole canvas: nothing under it shows.
    bool CoversCanvas(const DrawItem& d, const Letterbox& box, const SDL_Rect& canvas);
    void DrawImage(const DrawItem& d, const Letterbox& box);
    void DrawText(const DrawItem& d, const Letterbox& box);
    // A sliced picture as nine pieces; false when it cannot be (no picture or size), to draw it whole.
    bool DrawSliced(const DrawItem& d, const Letterbox& box);
    // The picture of `sprite` rasterised at w x h window pixels; nullptr when it has none.
    const Cached* Picture(const std::string& sprite, int w, int h);
    // The natural width / height of a picture (for keepAspect); 1 when unknown.
    float Aspect(const std::string& sprite);
    // False (reported once) when `file` is an SVG declaring more than kMaxDeclaredSide.
    bool SizeAllowed(const std::string& sprite, const std::string& file);
    // The size a picture declares, in art pixels; 0 x 0 when unknown.
    Vec2 ArtSize(const std::string& sprite);
    // The font at px pixels; what it returns is good until a call with another size.
    TTF_Font* Font(int px);
    const Cached* TextBlock(const std::string& text, int px, int wrapWidth, int hAlign);
    const Layout* LayoutOf(const std::string& text, int px, int wrapWidth);
    const Glyph* GlyphOf(TTF_Font* font, int px, uint32_t codePoint);
    // The largest size from px down to minPx at which `text` fits the room (shrinkToFit), cached.
    int FittedSize(const std::string& text, int px, int minPx, int wrapWidth, int roomHeight);
    void Report(const std::string& sprite, const std::string& what);
    void Evict();

    SDL_Renderer* renderer_;
    SpriteCatalogue sprites_;
    SDL_Texture* white_ = nullptr;
    std::map<PictureKey, Cached> pictures_;
    std::map<TextKey, Cached> texts_;
    std::map<LayoutKey, Layout> layouts_;
    std::map<std::pair<int, uint32_t>, Glyph> glyphs_;
    using FitKey = std::tuple<std::string, int, int, int, int>;
    std::map<FitKey, int> fitted_;
    std::map<std::string, Vec2> artSizes_;
    TTF_Font* font_ = nullptr;
    int fontPx_ = 0;  // the size font_ is set to
    std::set<std::string> reported_;
    uint64_t frame_ = 0;
    // The composed canvas: what was drawn last, where and how big.
    bool composed_ = false;
    bool toTexture_ = false;          // the output is not kept between presents: compose in target_
    SDL_Texture* target_ = nullptr;
    int composedW_ = 0, composedH_ = 0;
    std::vector<DrawItem> lastDrawn_;
    uint64_t fullDraws_ = 0, partialDraws_ = 0;
    Vec2 canvas_ = AppConfig{}.canvas;  // until the front end says the app's
};

}  // namespace eng
