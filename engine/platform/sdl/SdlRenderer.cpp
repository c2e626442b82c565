#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <SDL_image.h>
#include <fontconfig/fontconfig.h>

#include "engine/assets/SvgSize.h"
#include "engine/base/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/platform/common/FontSettings.h"
#include "engine/platform/common/NineSlice.h"
#include "engine/platform/common/TextLayout.h"

namespace eng {
namespace {
// Textures not drawn for this many frames go (old sizes after a resize, typewriter prefixes).
constexpr uint64_t kEvictAfterFrames = 180;

// The code point of one UTF-8 character (as SplitCodePoints cuts them); a
// broken byte reads as itself.
uint32_t DecodeCodePoint(const std::string& ch) {
    const auto* b = reinterpret_cast<const unsigned char*>(ch.data());
    const size_t n = ch.size();
    if (n == 2 && (b[0] & 0xE0) == 0xC0) return uint32_t(b[0] & 0x1F) << 6 | (b[1] & 0x3F);
    if (n == 3 && (b[0] & 0xF0) == 0xE0) return uint32_t(b[0] & 0x0F) << 12 | uint32_t(b[1] & 0x3F) << 6 | (b[2] & 0x3F);
    if (n == 4 && (b[0] & 0xF8) == 0xF0)
        return uint32_t(b[0] & 0x07) << 18 | uint32_t(b[1] & 0x3F) << 12 | uint32_t(b[2] & 0x3F) << 6 | (b[3] & 0x3F);
    return n ? b[0] : 0;
}

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// A fontconfig match for `family` that really has Chinese characters
// (fontconfig falls back to any font rather than fail).
std::string MatchCjk(const char* family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x756A) &&
            FcCharSetHasChar(chars, 0x8304))
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}
}  // namespace

namespace {
// A CJK font through fontconfig: its first match among the families we know.
std::string SearchFontconfig() {
    for (const char* family : {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC", "sans-serif:lang=zh-cn"}) {
        const std::string file = MatchCjk(family);
        if (!file.empty()) return file;
    }
    throw FrontendError(
        "no font with Chinese characters found: fontconfig has none of \"WenQuanYi Micro Hei\", \"WenQuanYi Zen Hei\", "
        "\"Noto Sans CJK SC\" (install fonts-wqy-microhei, or give --font FILE or TT_FONT=FILE)");
}
}  // namespace

std::string FindFont(const std::string& explicitFile, KeyValueStore* settings, bool* fromMemory) {
    if (fromMemory) *fromMemory = false;
    std::string file = explicitFile, source = "--font";
    if (file.empty())
        if (const char* env = std::getenv("TT_FONT"); env && *env) file = env, source = "TT_FONT";
    if (!file.empty()) {
        if (const std::string why = FontSettings::WhyNotFont(file); !why.empty())
            throw FrontendError("font " + file + " (from " + source + ") cannot be used: " + why);
        return file;
    }
    // Asking fontconfig costs every start its configuration and caches; once is enough.
    return FontSettings::Choose(settings, SearchFontconfig, FontSettings::LooksLikeFont, fromMemory);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteCatalogue sprites, const std::string& fontFile)
    : renderer_(renderer), sprites_(std::move(sprites)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw FrontendError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    // Probe the font now, so a bad file is a start-up error rather than blank text later.
    font_ = TTF_OpenFont(fontFile.c_str(), 24);
    if (!font_) throw FrontendError("font " + fontFile + " cannot be opened: " + TTF_GetError());
    fontPx_ = 24;
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 px = 0xFFFFFFFF;
    SDL_UpdateTexture(white_, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, c] : pictures_) SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : texts_) SDL_DestroyTexture(c.texture);
    for (auto& [k, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    if (font_) TTF_CloseFont(font_);
    if (white_) SDL_DestroyTexture(white_);
    if (target_) SDL_DestroyTexture(target_);
}

Letterbox SdlRenderer::Box() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::Fit(canvas_, w, h);
}

namespace {
// A share of the canvas past which one whole draw is cheaper than boxes.
constexpr float kWholeDrawShare = 0.6f;
// Window pixels added around every damaged box: smoothed edges of turned and scaled pictures.
constexpr int kDamagePad = 2;

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}
}  // namespace

void SdlRenderer::Draw(const DrawList& scene, const std::vector<DrawItem>& overlay) {
    ++frame_;
    const Letterbox box = Box();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Nothing of the scene may spill into the bars.
    const SDL_Rect canvas{int(std::lround(box.offsetX)), int(std::lround(box.offsetY)),
                          int(std::lround(box.canvas.x * box.scale)), int(std::lround(box.canvas.y * box.scale))};
    std::vector<DrawItem> all;
    all.reserve(scene.items.size() + overlay.size());
    all.insert(all.end(), scene.items.begin(), scene.items.end());
    all.insert(all.end(), overlay.begin(), overlay.end());

    if (!composed_) {
        // The software renderer draws on the window's surface, which keeps its
        // pixels from one present to the next; any other keeps them in a texture.
        SDL_RendererInfo info{};
        toTexture_ = SDL_GetRendererInfo(renderer_, &info) != 0 || std::string(info.name) != "software";
    }
    bool whole = !composed_ || outW != composedW_ || outH != composedH_;
    if (toTexture_ && (whole || !target_)) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, outW),
                                    std::max(1, outH));
        whole = true;
    }
    std::vector<SDL_Rect> clips;
    if (!whole) {
        long area = 0;
        for (const eng::Box& b : DamagedBoxes(lastDrawn_, all, [&](const DrawItem& d) { return DrawnBounds(d, box); })) {
            const SDL_Rect r{int(std::floor(b.left)) - kDamagePad, int(std::floor(b.top)) - kDamagePad,
                             int(std::ceil(b.right) - std::floor(b.left)) + 2 * kDamagePad,
                             int(std::ceil(b.bottom) - std::floor(b.top)) + 2 * kDamagePad};
            const SDL_Rect clip = Intersect(r, canvas);
            if (clip.w <= 0 || clip.h <= 0) continue;
            clips.push_back(clip);
            area += long(clip.w) * clip.h;
        }
        if (area > long(kWholeDrawShare * float(canvas.w) * float(canvas.h))) whole = true;
    }
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    if (whole) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 24, 18, 18, 255);
        SDL_RenderClear(renderer_);
        DrawRegion(all, canvas, box);
        ++fullDraws_;
    } else {
        for (const SDL_Rect& clip : clips) DrawRegion(all, clip, box);
        if (!clips.empty()) ++partialDraws_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    composed_ = true;
    composedW_ = outW;
    composedH_ = outH;
    lastDrawn_ = std::move(all);
    Evict();
}

void SdlRenderer::DrawRegion(const std::vector<DrawItem>& items, const SDL_Rect& clip, const Letterbox& box) {
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_Rect canvas{int(std::lround(box.offsetX)), int(std::lround(box.offsetY)),
                          int(std::lround(box.canvas.x * box.scale)), int(std::lround(box.canvas.y * box.scale))};
    // The canvas's black ground, unless an opaque picture lies over all of it.
    if (items.empty() || !CoversCanvas(items.front(), box, canvas)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
    }
    const eng::Box area{float(clip.x), float(clip.y), float(clip.x + clip.w), float(clip.y + clip.h)};
    const bool whole = clip.x == canvas.x && clip.y == canvas.y && clip.w == canvas.w && clip.h == canvas.h;
    for (const DrawItem& d : items) {
        if (d.color.a <= 0) continue;
        if (!whole && !DrawnBounds(d, box).Overlaps(area)) continue;
        if (d.kind == DrawItem::Kind::Image) DrawImage(d, box);
        else DrawText(d, box);
    }
}

eng::Box SdlRenderer::DrawnBounds(const DrawItem& d, const Letterbox& box) {
    const Vec2 c = box.ToWindow(d.center);
    DrawItem onWindow = d;
    onWindow.center = c;
    onWindow.size = {d.size.x * box.scale, d.size.y * box.scale};
    eng::Box b = RectBounds(onWindow);
    if (d.kind != DrawItem::Kind::Text || d.text.empty() || d.fontSize <= 0) return b;
    // A text block may run past its rect (more lines than fit): its own box counts too,
    // laid out as DrawText lays it out.
    const TextRoom room = TextRoomOf(d, box);
    const int px = room.shrink ? FittedSize(d.text, room.px, room.minPx, room.wrap, room.height) : room.px;
    const Layout* block = LayoutOf(d.text, px, room.wrap);
    if (!block) return b;
    const float bw = float(block->w), bh = float(block->h);
    const Vec2 at = PlaceBlock(room, d.align, bw, bh);
    // Glyphs may reach a little past their advance and line (italics, accents).
    const float margin = std::ceil(float(px) / 4);
    const eng::Box placed{at.x - margin, at.y - margin, at.x + bw + margin, at.y + bh + margin};
    if (d.rotation == 0) return b.Union(placed);
    // Turned about the rect's centre, the block stays within the circle through its farthest corner.
    float reach = 0;
    for (const Vec2 p : {Vec2{placed.left, placed.top}, Vec2{placed.right, placed.top}, Vec2{placed.left, placed.bottom},
                         Vec2{placed.right, placed.bottom}})
        reach = std::max(reach, std::hypot(p.x - c.x, p.y - c.y));
    return b.Union({c.x - reach, c.y - reach, c.x + reach, c.y + reach});
}

bool SdlRenderer::CoversCanvas(const DrawItem& d, const Letterbox& box, const SDL_Rect& canvas) {
    if (d.kind != DrawItem::Kind::Image || d.sprite.empty() || d.color.a < 1 || d.rotation != 0 || d.fill < 1 ||
        d.keepAspect)
        return false;
    const float w = d.size.x * box.scale, h = d.size.y * box.scale;
    const Vec2 c = box.ToWindow(d.center);
    if (c.x - w / 2 > float(canvas.x) || c.y - h / 2 > float(canvas.y) || c.x + w / 2 < float(canvas.x + canvas.w) ||
        c.y + h / 2 < float(canvas.y + canvas.h))
        return false;
    const Cached* pic = Picture(d.sprite, int(std::lround(w)), int(std::lround(h)));
    return pic && pic->opaque;
}

void SdlRenderer::DrawImage(const DrawItem& d, const Letterbox& box) {
    if (!d.slice.Empty() && !d.sprite.empty() && DrawSliced(d, box)) return;
    float w = d.size.x * box.scale, h = d.size.y * box.scale;
    if (d.keepAspect && !d.sprite.empty()) {
        const Vec2 fitted = FitAspect({w, h}, Aspect(d.sprite));
        w = fitted.x, h = fitted.y;
    }
    const float fill = std::clamp(d.fill, 0.0f, 1.0f);
    if (w < 0.5f || h < 0.5f || fill <= 0) return;
    const Vec2 c = box.ToWindow(d.center);
    SDL_Texture* tex = white_;
    int texW = 1;
    if (!d.sprite.empty()) {
        const Cached* pic = Picture(d.sprite, int(std::lround(w)), int(std::lround(h)));
        if (pic) tex = pic->texture, texW = pic->w;
    }
    SDL_SetTextureColorMod(tex, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
    SDL_SetTextureAlphaMod(tex, Channel(d.color.a));
    // A fill cuts from the right; the picture still turns about the centre of its whole rect.
    SDL_Rect src{0, 0, tex == white_ ? 1 : std::max(1, int(std::lround(texW * fill))), 0};
    int th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, nullptr, &th);
    src.h = th;
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w * fill, h};
    const SDL_FPoint pivot{w / 2, h / 2};
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, d.rotation, &pivot, SDL_FLIP_NONE);
}

bool SdlRenderer::DrawSliced(const DrawItem& d, const Letterbox& box) {
    const Vec2 art = ArtSize(d.sprite);
    if (art.x <= 0 || art.y <= 0) return false;
    if (d.size.x * box.scale < 0.5f || d.size.y * box.scale < 0.5f || d.fill <= 0) return true;
    // Rasterise the whole picture once at the scale its corners are drawn at.
    const Vec2 raster = SliceRasterSize(d, box, art);
    const Cached* pic = Picture(d.sprite, int(raster.x), int(raster.y));
    if (!pic) return false;
    SDL_SetTextureColorMod(pic->texture, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
    SDL_SetTextureAlphaMod(pic->texture, Channel(d.color.a));
    const Vec2 c = box.ToWindow(d.center);
    for (const SlicePiece& p : NineSlice(d, box, art, {float(pic->w), float(pic->h)})) {
        const SDL_Rect src{int(p.srcX), int(p.srcY), int(p.srcW), int(p.srcH)};
        const SDL_FRect dst{p.x, p.y, p.w, p.h};
        // Every piece turns about the centre of the whole rect.
        const SDL_FPoint pivot{c.x - p.x, c.y - p.y};
        SDL_RenderCopyExF(renderer_, pic->texture, &src, &dst, d.rotation, &pivot, SDL_FLIP_NONE);
    }
    return true;
}

void SdlRenderer::DrawText(const DrawItem& d, const Letterbox& box) {
    if (d.text.empty() || d.fontSize <= 0) return;
    // Wrapped and aligned in the room inside the padding, at the size that fits it (the shared rules).
    const TextRoom room = TextRoomOf(d, box);
    const int wrap = room.wrap;
    const int px = room.shrink ? FittedSize(d.text, room.px, room.minPx, wrap, room.height) : room.px;
    const int hAlign = int(d.align) % 3;
    if (d.rotation != 0) {
        // A turned text turns as one block about its rect's centre.
        const Cached* block = TextBlock(d.text, px, wrap, hAlign);
        if (!block) return;
        SDL_SetTextureColorMod(block->texture, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
        SDL_SetTextureAlphaMod(block->texture, Channel(d.color.a));
        const Vec2 at = PlaceBlock(room, d.align, float(block->w), float(block->h));
        const SDL_FRect dst{at.x, at.y, float(block->w), float(block->h)};
        const SDL_FPoint pivot{room.pivot.x - at.x, room.pivot.y - at.y};
        SDL_RenderCopyExF(renderer_, block->texture, nullptr, &dst, d.rotation, &pivot, SDL_FLIP_NONE);
        return;
    }
    // Upright text is drawn glyph by glyph from the cache: typing a character
    // rasterises nothing that was drawn before.
    TTF_Font* font = Font(px);
    const Layout* layout = font ? LayoutOf(d.text, px, wrap) : nullptr;
    if (!layout) return;
    const Vec2 at = PlaceBlock(room, d.align, float(layout->w), float(layout->h));
    const float x = at.x, y = at.y;
    const int skip = TTF_FontLineSkip(font);
    const Uint8 r = Channel(d.color.r), g = Channel(d.color.g), b = Channel(d.color.b), a = Channel(d.color.a);
    // However long the text, no more lines are drawn than a block may hold.
    const size_t shown = std::min(layout->lines.size(), size_t(std::max(1, kMaxTextHeight / std::max(1, skip))));
    for (size_t i = 0; i < shown; ++i) {
        const int lw = layout->widths[i];
        int pen = int(x) + LineOffset(d.align, layout->w, lw);
        uint32_t previous = 0;
        for (const std::string& ch : SplitCodePoints(layout->lines[i])) {
            const uint32_t cp = DecodeCodePoint(ch);
            if (previous) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, cp);
            previous = cp;
            const Glyph* glyph = GlyphOf(font, px, cp);
            if (!glyph) continue;
            if (glyph->texture) {
                SDL_SetTextureColorMod(glyph->texture, r, g, b);
                SDL_SetTextureAlphaMod(glyph->texture, a);
                const SDL_Rect dst{pen + std::min(0, glyph->minX), int(y) + int(i) * skip, glyph->w, glyph->h};
                SDL_RenderCopy(renderer_, glyph->texture, nullptr, &dst);
            }
            pen += glyph->advance;
        }
    }
}

const SdlRenderer::Layout* SdlRenderer::LayoutOf(const std::string& text, int px, int wrapWidth) {
    const LayoutKey key{text, px, wrapWidth};
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(px);
    if (!font) return nullptr;
    auto measure = [font](const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    Layout l;
    l.lines = WrapText(text, wrapWidth, measure);
    for (const auto& line : l.lines) {
        l.widths.push_back(measure(line));
        l.w = std::max(l.w, l.widths.back());
    }
    l.h = std::max(1, TTF_FontLineSkip(font) * int(l.lines.size()));
    l.lastUsed = frame_;
    return &(layouts_[key] = std::move(l));
}

const SdlRenderer::Glyph* SdlRenderer::GlyphOf(TTF_Font* font, int px, uint32_t codePoint) {
    const auto key = std::make_pair(px, codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0) g.advance = advance, g.minX = minX;
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255})) {
        g.texture = SDL_CreateTextureFromSurface(renderer_, s);
        g.w = s->w;
        g.h = s->h;
        SDL_FreeSurface(s);
        if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    }
    return &(glyphs_[key] = g);
}

int SdlRenderer::FittedSize(const std::string& text, int px, int minPx, int wrapWidth, int roomHeight) {
    const FitKey key{text, px, minPx, wrapWidth, roomHeight};
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    // Laid out and measured, not drawn: only the size found is rendered.
    const int size = FitFontSize(px, minPx, Vec2{float(wrapWidth), float(roomHeight)}, [&](int p) {
        const Layout* l = LayoutOf(text, p, wrapWidth);
        return l ? Vec2{float(l->w), float(l->h)} : Vec2{0, 0};
    });
    // Sizes are few (one per counter and window size); a typewriter's prefixes would not be.
    if (fitted_.size() > 512) fitted_.clear();
    return fitted_[key] = size;
}

void SdlRenderer::Report(const std::string& sprite, const std::string& what) {
    if (!reported_.insert(sprite).second) return;
    Log::Write("sprite " + sprite + ": " + what);
}

namespace {
// Every pixel at full alpha (a surface without alpha is opaque).
bool Opaque(SDL_Surface* s) {
    const Uint32 amask = s->format->Amask;
    if (!amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) return false;
    }
    return true;
}

bool IsSvg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }
}  // namespace

const SdlRenderer::Cached* SdlRenderer::Picture(const std::string& sprite, int w, int h) {
    // Cap the longer side, keeping the shape.
    const int longest = std::max(w, h);
    if (longest > kMaxPictureSide) {
        w = std::max(1, w * kMaxPictureSide / longest);
        h = std::max(1, h * kMaxPictureSide / longest);
    }
    w = std::max(1, w);
    h = std::max(1, h);
    const PictureKey key{sprite, w, h};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (reported_.count(sprite)) return nullptr;
    auto entry = sprites_.entries.find(sprite);
    if (entry == sprites_.entries.end()) {
        Report(sprite, "no picture in sprites.json");
        return nullptr;
    }
    const std::string& file = entry->second.file;
    if (!SizeAllowed(sprite, file)) return nullptr;
    // The picture's bytes come through the asset source, as every asset does.
    const auto bytes = Assets::Read(file);
    SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), int(bytes->size())) : nullptr;
    if (!rw) {
        // Pictures are read when first drawn, so this is where a missing one is named.
        if (reported_.insert(sprite).second) Log::Write(MissingPicture(sprite, file) + "; drawn as a plain rect");
        return nullptr;
    }
    const bool svg = IsSvg(file);
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) {
        Report(sprite, file + " cannot be drawn: " + IMG_GetError());
        return nullptr;
    }
    const bool opaque = Opaque(surface);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!tex) {
        Report(sprite, file + " cannot become a texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Cached c;
    c.texture = tex;
    SDL_QueryTexture(tex, nullptr, nullptr, &c.w, &c.h);
    c.lastUsed = frame_;
    c.opaque = opaque;
    return &(pictures_[key] = c);
}

bool SdlRenderer::SizeAllowed(const std::string& sprite, const std::string& file) {
    const std::string why = OversizedSvg(file);
    if (why.empty()) return true;
    Report(sprite, file + " " + why + "; drawn as a plain rect");
    return false;
}

Vec2 SdlRenderer::ArtSize(const std::string& sprite) {
    if (auto it = artSizes_.find(sprite); it != artSizes_.end()) return it->second;
    Vec2 size{0, 0};
    if (auto entry = sprites_.entries.find(sprite); entry != sprites_.entries.end()) {
        const std::string& file = entry->second.file;
        if (IsSvg(file)) {
            // The header says it: rasterising at the natural size could take
            // any amount of memory.
            if (auto s = DeclaredSvgSizeOfFile(file)) size = {float(s->w), float(s->h)};
        } else if (SDL_Surface* s = IMG_Load(file.c_str())) {
            size = {float(s->w), float(s->h)};
            SDL_FreeSurface(s);
        }
    }
    return artSizes_[sprite] = size;
}

float SdlRenderer::Aspect(const std::string& sprite) {
    const Vec2 s = ArtSize(sprite);
    return s.x > 0 && s.y > 0 ? s.x / s.y : 1.0f;
}

TTF_Font* SdlRenderer::Font(int px) {
    // One face for every size: the light hinting's set-up of a face (about
    // 1.5 ms for a CJK font) is made once, not once a size.
    if (px != fontPx_) {
        if (TTF_SetFontSize(font_, px) != 0) return nullptr;
        fontPx_ = px;
    }
    return font_;
}

const SdlRenderer::Cached* SdlRenderer::TextBlock(const std::string& text, int px, int wrapWidth, int hAlign) {
    const TextKey key{text, px, wrapWidth, hAlign};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(px);
    const Layout* layout = font ? LayoutOf(text, px, wrapWidth) : nullptr;
    if (!layout) return nullptr;
    const int skip = TTF_FontLineSkip(font);
    // However long the text, the block stays a size a texture can have.
    const size_t maxLines = size_t(std::max(1, kMaxTextHeight / std::max(1, skip)));
    const std::vector<std::string> lines(layout->lines.begin(),
                                         layout->lines.begin() + std::min(layout->lines.size(), maxLines));
    std::vector<SDL_Surface*> rendered;
    int width = 1;
    for (const auto& line : lines) {
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) width = std::max(width, s->w);
        rendered.push_back(s);
    }
    const int height = std::max(1, skip * int(lines.size()));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect at{hAlign == 0 ? 0 : hAlign == 1 ? (width - s->w) / 2 : width - s->w, int(i) * skip, s->w, s->h};
        SDL_BlitSurface(s, nullptr, block, &at);
        SDL_FreeSurface(s);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Cached c{tex, width, height, frame_};
    return &(texts_[key] = c);
}

void SdlRenderer::Evict() {
    if (frame_ % 60 != 0) return;
    auto stale = [&](auto& kv) {
        if (frame_ - kv.second.lastUsed < kEvictAfterFrames) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    };
    std::erase_if(pictures_, stale);
    std::erase_if(texts_, stale);
    std::erase_if(layouts_, [&](auto& kv) { return frame_ - kv.second.lastUsed >= kEvictAfterFrames; });
}

}  // namespace eng
