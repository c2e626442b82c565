#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/platform/common/Damage.h"
#include "engine/platform/common/FrontendError.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/platform/sdl/SdlPictures.h"
#include "engine/platform/sdl/SdlTexts.h"
#include "engine/render/DrawList.h"

// The window's drawing, one job a file:
// - SdlRenderer (here): composing. The canvas is kept from one draw to the
//   next, and each draw redraws only the damaged boxes, clipped, over the
//   canvas's ground; it hands each item to the pictures or the texts.
// - SdlPictures: pictures rasterised at their drawn size, cached, drawn whole
//   or in nine pieces; where they land is the shared PictureRules'.
// - SdlTexts: the font face, the glyph, layout and block caches, texts drawn
//   by the shared TextLayout's rules.
// - SdlFontLookup: which font file to draw with (--font, TT_FONT, the one
//   remembered, fontconfig), found before the renderer opens it.
// (SdlTint.h: a draw item's colour as a texture's modulation, for both.)

namespace eng {

// Draws draw lists with one SDL renderer: SVG pictures rasterised at the
// size they are drawn and text laid out with SDL_ttf, both cached.
class SdlRenderer {
public:
    // Opens the font (`fontFile`, as FindFont found it); a bad one throws FrontendError.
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
    // The window pixels the last Draw drew again.
    long RedrawnArea() const { return redrawnArea_; }
    // The fit of the canvas into the current output size.
    Letterbox Box() const;
    // The canvas's size in canvas pixels (the app's config says it).
    void SetCanvas(Vec2 canvas) { canvas_ = canvas; }

    // Pictures rasterised and kept, at each size drawn.
    size_t CachedPictures() const { return pictures_.Cached(); }
    // Turned texts kept as one block each.
    size_t CachedTexts() const { return texts_.CachedBlocks(); }
    // Glyphs rasterised so far, each once per size.
    size_t CachedGlyphs() const { return texts_.CachedGlyphs(); }

private:
    // Draw every item of `items` that reaches into `clip` (window pixels), over the canvas's ground.
    void DrawRegion(const std::vector<DrawItem>& items, const SDL_Rect& clip, const Letterbox& box);
    // The window pixels `d` can touch.
    eng::Box DrawnBounds(const DrawItem& d, const Letterbox& box);
    // The bars around `canvas` (window pixels of an output of outW x outH):
    // each the canvas's strip beside it stretched across it, shaded.
    void DrawBackdrop(const SDL_Rect& canvas, int outW, int outH);
    // The canvas's strips along its edges, the backdrop's source, that `clip` reaches into.
    static bool TouchesStrips(const SDL_Rect& canvas, const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    SdlTexts texts_;
    SdlPictures pictures_;
    // The composed canvas: what was drawn last, where and how big.
    bool composed_ = false;
    bool toTexture_ = false;          // the output is not kept between presents: compose in target_
    SDL_Texture* target_ = nullptr;
    SDL_Texture* small_ = nullptr;    // the canvas made small, for the backdrop
    int smallW_ = 0, smallH_ = 0;
    int composedW_ = 0, composedH_ = 0;
    std::vector<DrawItem> lastDrawn_;
    std::vector<DrawItem> drawing_;  // the list being drawn (the one before last's room)
    uint64_t fullDraws_ = 0, partialDraws_ = 0;
    long redrawnArea_ = 0;
    Vec2 canvas_ = AppConfig{}.canvas;  // until the front end says the app's
};

}  // namespace eng
