#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Math.h"
#include "engine/platform/common/Damage.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/platform/sdl/FileBlocks.h"
#include "engine/render/DrawList.h"

namespace eng {

// The window's texts, with SDL_ttf and one font face: laid out by the shared
// TextLayout (room, size, wrapping, place), upright ones drawn glyph by glyph
// from a cache of glyphs rasterised once a size, turned ones as one block
// texture. Layouts and blocks not drawn for a while go.
class SdlTexts {
public:
    // Tallest text block; lines past it are not drawn.
    static constexpr int kMaxTextHeight = 8192;
    // Layouts and blocks not drawn for this many frames go (typewriter prefixes, old sizes).
    static constexpr uint64_t kEvictAfterFrames = 180;

    // Opens `fontFile` now, so a bad one is a start-up error (FrontendError)
    // rather than blank text later. The file is read in blocks kept once
    // read (FileBlocks), so no part of it is read twice and only the parts
    // the face asks for are in memory.
    SdlTexts(SDL_Renderer* renderer, const std::string& fontFile);
    // The same with the font read whole from `source` (named `name` in
    // errors), which it closes.
    SdlTexts(SDL_Renderer* renderer, SDL_RWops* source, const std::string& name);
    ~SdlTexts();
    SdlTexts(const SdlTexts&) = delete;
    SdlTexts& operator=(const SdlTexts&) = delete;

    // Text `d` in the window fitted by `box`.
    void Draw(const DrawItem& d, const Letterbox& box);
    // The window pixels `d`'s laid-out block can touch (it may run past its
    // rect), turned with it; nullopt when it lays out nothing.
    std::optional<eng::Box> Reach(const DrawItem& d, const Letterbox& box);
    // When `after` is `before` typed on (the same item, its text longer) and
    // only its last line grew, no other line moving: the window pixels that
    // line's growth changes. nullopt otherwise.
    std::optional<eng::Box> GrowthReach(const DrawItem& before, const DrawItem& after, const Letterbox& box);
    // A frame begins; and ends, when layouts and blocks long unused go.
    void StartFrame() { ++frame_; }
    void Evict();

    size_t CachedBlocks() const { return texts_.size(); }
    // Glyphs rasterised so far, each once per size.
    size_t CachedGlyphs() const { return glyphs_.size(); }
    // Reads made of the font file so far (0 for a font read whole).
    size_t FontFileReads() const { return fontFile_ ? fontFile_->FileReads() : 0; }

private:
    // A turned text's lines in one white texture, tinted when drawn.
    struct Block {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    // One glyph at one size, white, tinted when drawn.
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0, advance = 0, minX = 0;
    };
    // A glyph of a line and where it goes from the line's start.
    struct Placed {
        const Glyph* glyph = nullptr;
        int x = 0;
    };
    // A text's lines at one size and width: where the glyphs go.
    struct Layout {
        WrappedText wrapped;
        std::vector<int> widths;
        std::vector<int> widest;  // widest[i]: the widest of lines 0..i
        // Each line's glyphs, placed when it is first drawn.
        std::vector<std::optional<std::vector<Placed>>> runs;
        int w = 1, h = 1;
        uint64_t lastUsed = 0;
        // When it was made from the layout of a text of `grewFrom` bytes that
        // begins it, and only the last line changed: that line's old width.
        size_t grewFrom = std::string::npos;
        int oldLastWidth = 0;
    };
    using LayoutKey = std::tuple<std::string, int, int>;
    using SizeKey = std::pair<int, int>;
    using TextKey = std::tuple<std::string, int, int, int>;
    using FitKey = std::tuple<std::string, int, int, int, int>;

    void StartTtf(SDL_RWops* source);
    void ReadWhole(SDL_RWops* source, const std::string& name);
    // Opens the face on `stream`, which it owns from then on.
    void OpenFace(SDL_RWops* stream, const std::string& name);
    // The font at px pixels; what it returns is good until a call with another size.
    TTF_Font* Font(int px);
    const Block* TextBlock(const std::string& text, int px, int wrapWidth, int hAlign);
    Layout* LayoutOf(const std::string& text, int px, int wrapWidth);
    const Glyph* GlyphOf(TTF_Font* font, int px, uint32_t codePoint);
    const std::vector<Placed>& RunOf(Layout& layout, size_t line, TTF_Font* font, int px);
    // The largest size from px down to minPx at which `text` fits the room (shrinkToFit), cached.
    int FittedSize(const std::string& text, int px, int minPx, int wrapWidth, int roomHeight);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int fontPx_ = 0;  // the size font_ is set to
    std::map<TextKey, Block> texts_;
    // The font file, which font_ reads: in blocks, or else read whole into fontBytes_.
    std::unique_ptr<FileBlocks> fontFile_;
    std::vector<char> fontBytes_;
    std::map<LayoutKey, Layout> layouts_;
    // The layout made last at each (size, width): the next text, typed on from it, grows it.
    std::map<SizeKey, std::map<LayoutKey, Layout>::iterator> latest_;
    std::map<std::pair<int, uint32_t>, Glyph> glyphs_;
    std::map<FitKey, int> fitted_;
    uint64_t frame_ = 0;
};

}  // namespace eng
