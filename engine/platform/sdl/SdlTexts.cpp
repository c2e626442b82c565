#include "engine/platform/sdl/SdlTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/common/FrontendError.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/platform/sdl/SdlTint.h"

namespace eng {
namespace {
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

}  // namespace

SdlTexts::SdlTexts(SDL_Renderer* renderer, const std::string& fontFile) : renderer_(renderer) {
    StartTtf(nullptr);
    // Read in blocks, each once and kept: a face reading its file glyph by
    // glyph seeks and reads for every glyph it loads again, a copy would cost
    // the whole file (a CJK font is megabytes), and a mapping brings in the
    // pages around each one touched, megabytes again once the face is set up.
    std::string why;
    fontFile_ = FileBlocks::Open(fontFile, why);
    if (!fontFile_) throw FrontendError("font " + fontFile + " cannot be opened: " + why);
    OpenFace(fontFile_->Stream(), fontFile);
}

SdlTexts::SdlTexts(SDL_Renderer* renderer, SDL_RWops* source, const std::string& name) : renderer_(renderer) {
    StartTtf(source);
    ReadWhole(source, name);
}

void SdlTexts::StartTtf(SDL_RWops* source) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (source) SDL_RWclose(source);
        throw FrontendError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
}

void SdlTexts::ReadWhole(SDL_RWops* source, const std::string& name) {
    if (!source) throw FrontendError("font " + name + " cannot be opened: " + SDL_GetError());
    const Sint64 size = SDL_RWsize(source);
    if (size > 0) fontBytes_.reserve(size_t(size));
    char chunk[1 << 16];
    for (size_t got; (got = SDL_RWread(source, chunk, 1, sizeof chunk)) > 0;)
        fontBytes_.insert(fontBytes_.end(), chunk, chunk + got);
    SDL_RWclose(source);
    OpenFace(SDL_RWFromConstMem(fontBytes_.data(), int(fontBytes_.size())), name);
}

void SdlTexts::OpenFace(SDL_RWops* stream, const std::string& name) {
    // The face owns the stream from here and closes it with itself.
    font_ = stream ? TTF_OpenFontRW(stream, 1, 24) : nullptr;
    if (!font_) throw FrontendError("font " + name + " cannot be opened: " + TTF_GetError());
    fontPx_ = 24;
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
}

SdlTexts::~SdlTexts() {
    for (auto& [k, c] : texts_) SDL_DestroyTexture(c.texture);
    for (auto& [k, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    if (font_) TTF_CloseFont(font_);
}

void SdlTexts::Draw(const DrawItem& d, const Letterbox& box) {
    if (d.text.empty() || d.fontSize <= 0) return;
    // Wrapped and aligned in the room inside the padding, at the size that fits it (the shared rules).
    const TextRoom room = TextRoomOf(d, box);
    const int wrap = room.wrap;
    const int px = room.shrink ? FittedSize(d.text, room.px, room.minPx, wrap, room.height) : room.px;
    const int hAlign = int(d.align) % 3;
    if (d.rotation != 0) {
        // A turned text turns as one block about its rect's centre.
        const Block* block = TextBlock(d.text, px, wrap, hAlign);
        if (!block) return;
        Tint(block->texture, d.color);
        const Vec2 at = PlaceBlock(room, d.align, float(block->w), float(block->h));
        const SDL_FRect dst{at.x, at.y, float(block->w), float(block->h)};
        const SDL_FPoint pivot{room.pivot.x - at.x, room.pivot.y - at.y};
        SDL_RenderCopyExF(renderer_, block->texture, nullptr, &dst, d.rotation, &pivot, SDL_FLIP_NONE);
        return;
    }
    // Upright text is drawn glyph by glyph from the cache: typing a character
    // rasterises nothing that was drawn before.
    TTF_Font* font = Font(px);
    Layout* layout = font ? LayoutOf(d.text, px, wrap) : nullptr;
    if (!layout) return;
    const Vec2 at = PlaceBlock(room, d.align, float(layout->w), float(layout->h));
    const float x = at.x, y = at.y;
    const int skip = TTF_FontLineSkip(font);
    const Uint8 r = Channel(d.color.r), g = Channel(d.color.g), b = Channel(d.color.b), a = Channel(d.color.a);
    // However long the text, no more lines are drawn than a block may hold,
    // and of those only the ones the clip lets through (a glyph may reach a
    // line past its own).
    size_t first = 0, shown = std::min(layout->wrapped.lines.size(), size_t(std::max(1, kMaxTextHeight / std::max(1, skip))));
    if (SDL_Rect clip; SDL_RenderIsClipEnabled(renderer_) && (SDL_RenderGetClipRect(renderer_, &clip), clip.h > 0)) {
        const long top = (long(clip.y) - long(y)) / std::max(1, skip) - 1;
        const long bottom = (long(clip.y) + clip.h - long(y)) / std::max(1, skip) + 2;
        first = size_t(std::clamp(top, 0L, long(shown)));
        shown = size_t(std::clamp(bottom, long(first), long(shown)));
    }
    for (size_t i = first; i < shown; ++i) {
        const int pen = int(x) + LineOffset(d.align, layout->w, layout->widths[i]);
        for (const Placed& p : RunOf(*layout, i, font, px)) {
            SDL_SetTextureColorMod(p.glyph->texture, r, g, b);
            SDL_SetTextureAlphaMod(p.glyph->texture, a);
            const SDL_Rect dst{pen + p.x, int(y) + int(i) * skip, p.glyph->w, p.glyph->h};
            SDL_RenderCopy(renderer_, p.glyph->texture, nullptr, &dst);
        }
    }
}

const std::vector<SdlTexts::Placed>& SdlTexts::RunOf(Layout& layout, size_t line, TTF_Font* font, int px) {
    auto& run = layout.runs[line];
    if (run) return *run;
    run.emplace();
    int pen = 0;
    uint32_t previous = 0;
    for (const std::string& ch : SplitCodePoints(layout.wrapped.lines[line])) {
        const uint32_t cp = DecodeCodePoint(ch);
        if (previous) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, cp);
        previous = cp;
        const Glyph* glyph = GlyphOf(font, px, cp);
        if (!glyph) continue;
        if (glyph->texture) run->push_back({glyph, pen + std::min(0, glyph->minX)});
        pen += glyph->advance;
    }
    return *run;
}

std::optional<eng::Box> SdlTexts::GrowthReach(const DrawItem& before, const DrawItem& after, const Letterbox& box) {
    if (after.rotation != 0 || after.shrinkToFit || after.text.size() <= before.text.size() || before.text.empty() ||
        after.fontSize <= 0 || after.text.compare(0, before.text.size(), before.text) != 0)
        return std::nullopt;
    const TextRoom room = TextRoomOf(after, box);
    const Layout* l = LayoutOf(after.text, room.px, room.wrap);
    if (!l || l->grewFrom != before.text.size()) return std::nullopt;
    const int hAlign = int(after.align) % 3;
    // Centred or right-aligned, the other lines stay only while the block keeps its width.
    const size_t n = l->wrapped.lines.size();
    const int others = n > 1 ? l->widest[n - 2] : 0;
    const int oldW = std::max({1, others, l->oldLastWidth});
    if (hAlign != 0 && oldW != l->w && n > 1) return std::nullopt;
    const int skip = l->h / int(n);
    const int newW = l->widths.back();
    // The last line before and after, across.
    const float oldX = PlaceBlock(room, after.align, float(oldW), float(l->h)).x +
                       float(LineOffset(after.align, oldW, l->oldLastWidth));
    const Vec2 at = PlaceBlock(room, after.align, float(l->w), float(l->h));
    const float newX = at.x + float(LineOffset(after.align, l->w, newW));
    // Left-aligned, what was there stays: only past the old line's end.
    const float from = hAlign == 0 ? oldX + float(l->oldLastWidth) : std::min(oldX, newX);
    const float to = std::max(oldX + float(l->oldLastWidth), newX + float(newW));
    const float margin = std::ceil(float(room.px) / 4);
    const float top = at.y + float(skip) * float(n - 1);
    return eng::Box{from - margin, top - margin, to + margin, top + float(skip) + margin};
}

std::optional<eng::Box> SdlTexts::Reach(const DrawItem& d, const Letterbox& box) {
    if (d.text.empty() || d.fontSize <= 0) return std::nullopt;
    // Laid out as Draw lays it out.
    const Vec2 c = box.ToWindow(d.center);
    const TextRoom room = TextRoomOf(d, box);
    const int px = room.shrink ? FittedSize(d.text, room.px, room.minPx, room.wrap, room.height) : room.px;
    const Layout* block = LayoutOf(d.text, px, room.wrap);
    if (!block) return std::nullopt;
    const float bw = float(block->w), bh = float(block->h);
    const Vec2 at = PlaceBlock(room, d.align, bw, bh);
    // Glyphs may reach a little past their advance and line (italics, accents).
    const float margin = std::ceil(float(px) / 4);
    const eng::Box placed{at.x - margin, at.y - margin, at.x + bw + margin, at.y + bh + margin};
    if (d.rotation == 0) return placed;
    // Turned about the rect's centre, the block stays within the circle through its farthest corner.
    float reach = 0;
    for (const Vec2 p : {Vec2{placed.left, placed.top}, Vec2{placed.right, placed.top}, Vec2{placed.left, placed.bottom},
                         Vec2{placed.right, placed.bottom}})
        reach = std::max(reach, std::hypot(p.x - c.x, p.y - c.y));
    return eng::Box{c.x - reach, c.y - reach, c.x + reach, c.y + reach};
}

SdlTexts::Layout* SdlTexts::LayoutOf(const std::string& text, int px, int wrapWidth) {
    LayoutKey key{text, px, wrapWidth};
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
    // A text typed on from the one laid out last at this size and width (or
    // cut short) takes that layout over and lays out again only what the
    // change moved.
    Layout l;
    size_t unchanged = 0, oldLines = 0;
    // The last old lines, which may come back the same.
    constexpr size_t kTail = 4;
    std::vector<std::string> oldTail;
    size_t tailFrom = 0, oldLastStart = 0;
    int oldLastWidth = 0;
    const SizeKey size{px, wrapWidth};
    if (auto last = latest_.find(size); last != latest_.end()) {
        const std::string& before = std::get<0>(last->second->first);
        // Only a text grown or cut short: another text that merely begins
        // the same (two counters) keeps its own layout.
        const size_t shorter = std::min(before.size(), text.size());
        if (shorter > 0 && std::memcmp(before.data(), text.data(), shorter) == 0) {
            unchanged = shorter;
            const size_t beforeSize = before.size();
            l = std::move(last->second->second);
            layouts_.erase(last->second);  // `before` goes with it
            l.grewFrom = unchanged == beforeSize ? beforeSize : std::string::npos;
            oldLines = l.wrapped.lines.size();
            oldLastWidth = l.widths.empty() ? 0 : l.widths.back();
            tailFrom = oldLines > kTail ? oldLines - kTail : 0;
            oldTail.assign(l.wrapped.lines.begin() + long(tailFrom), l.wrapped.lines.end());
            oldLastStart = l.wrapped.cuts.empty() ? 0 : l.wrapped.cuts.back().start;
        }
    }
    const size_t kept = Rewrap(l.wrapped, unchanged, text, wrapWidth, measure);
    if (l.grewFrom != std::string::npos) {
        // Only the last line changed when as many lines came back, those
        // before it the same, and the last one starts where it did.
        const auto& lines = l.wrapped.lines;
        bool lastOnly = oldLines > 0 && lines.size() == oldLines && kept >= tailFrom &&
                        l.wrapped.cuts.back().start == oldLastStart &&
                        lines.back().compare(0, oldTail.back().size(), oldTail.back()) == 0;
        for (size_t i = kept; lastOnly && i + 1 < oldLines; ++i) lastOnly = lines[i] == oldTail[i - tailFrom];
        l.grewFrom = lastOnly ? l.grewFrom : std::string::npos;
        l.oldLastWidth = oldLastWidth;
    }
    l.widths.resize(kept);
    l.widest.resize(kept);
    l.runs.resize(kept);
    for (size_t i = kept; i < l.wrapped.lines.size(); ++i) {
        l.widths.push_back(measure(l.wrapped.lines[i]));
        l.widest.push_back(std::max(i ? l.widest[i - 1] : 1, l.widths.back()));
        l.runs.emplace_back();
    }
    l.w = l.widest.empty() ? 1 : l.widest.back();
    l.h = std::max(1, TTF_FontLineSkip(font) * int(l.wrapped.lines.size()));
    l.lastUsed = frame_;
    auto it = layouts_.insert_or_assign(std::move(key), std::move(l)).first;
    latest_[size] = it;
    return &it->second;
}

const SdlTexts::Glyph* SdlTexts::GlyphOf(TTF_Font* font, int px, uint32_t codePoint) {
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

int SdlTexts::FittedSize(const std::string& text, int px, int minPx, int wrapWidth, int roomHeight) {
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

TTF_Font* SdlTexts::Font(int px) {
    // One face for every size: the light hinting's set-up of a face (about
    // 1.5 ms for a CJK font) is made once, not once a size.
    if (px != fontPx_) {
        if (TTF_SetFontSize(font_, px) != 0) return nullptr;
        fontPx_ = px;
    }
    return font_;
}

const SdlTexts::Block* SdlTexts::TextBlock(const std::string& text, int px, int wrapWidth, int hAlign) {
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
    const std::vector<std::string> lines(layout->wrapped.lines.begin(),
                                         layout->wrapped.lines.begin() + std::min(layout->wrapped.lines.size(), maxLines));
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
    Block c{tex, width, height, frame_};
    return &(texts_[key] = c);
}

void SdlTexts::Evict() {
    if (frame_ % 60 != 0) return;
    std::erase_if(texts_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed < kEvictAfterFrames) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (frame_ - it->second.lastUsed < kEvictAfterFrames) {
            ++it;
            continue;
        }
        std::erase_if(latest_, [&](const auto& kv) { return kv.second == it; });
        it = layouts_.erase(it);
    }
}

}  // namespace eng
