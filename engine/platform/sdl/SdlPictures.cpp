#include "engine/platform/sdl/SdlPictures.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "engine/assets/SvgSize.h"
#include "engine/base/AssetSource.h"
#include "engine/platform/common/FrontendError.h"
#include "engine/platform/common/NineSlice.h"
#include "engine/platform/sdl/SdlTint.h"

namespace eng {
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


// A bitmap's own size, read by decoding it.
Vec2 BitmapSize(const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return {0, 0};
    const Vec2 size{float(s->w), float(s->h)};
    SDL_FreeSurface(s);
    return size;
}
}  // namespace

SdlPictures::SdlPictures(SDL_Renderer* renderer, SpriteCatalogue sprites)
    : renderer_(renderer), rules_(std::move(sprites), BitmapSize) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 px = 0xFFFFFFFF;
    SDL_UpdateTexture(white_, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
}

SdlPictures::~SdlPictures() {
    for (auto& [k, c] : pictures_) SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : assembled_) SDL_DestroyTexture(c.texture);
    if (white_) SDL_DestroyTexture(white_);
}

void SdlPictures::Draw(const DrawItem& d, const Letterbox& box) {
    if (DrawSliced(d, box)) return;
    const auto at = rules_.Place(d, box);
    if (!at) return;
    const float w = at->size.x, h = at->size.y;
    SDL_Texture* tex = white_;
    int texW = 1;
    if (!d.sprite.empty()) {
        const Raster* pic = Picture(d.sprite, int(std::lround(w)), int(std::lround(h)));
        if (pic) tex = pic->texture, texW = pic->w;
    }
    if (tex == white_ && d.rotation == 0) {
        // An upright plain rect is filled on whole pixels, cut by the clip
        // like any fill: a stretched texel clipped to a damaged box would
        // leave it out or shift it, and a dim drawn again in a box must be
        // the very dim of the whole draw.
        const long left = std::lround(at->center.x - w / 2), top = std::lround(at->center.y - h / 2);
        const SDL_Rect r{int(left), int(top), int(std::lround(at->center.x - w / 2 + w * at->fill) - left),
                         int(std::lround(at->center.y + h / 2) - top)};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b), Channel(d.color.a));
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    Tint(tex, d.color);
    // A fill cuts from the right; the picture still turns about the centre of its whole rect.
    SDL_Rect src{0, 0, tex == white_ ? 1 : std::max(1, int(std::lround(texW * at->fill))), 0};
    int th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, nullptr, &th);
    src.h = th;
    if (tex != white_ && d.rotation == 0) {
        // An upright picture goes on whole pixels at its raster's own size:
        // a copy pixel for pixel, which a damaged box's clip cuts without
        // changing a pixel of it (a scaled copy, clipped, samples anew).
        const SDL_Rect at1{int(std::lround(at->center.x - w / 2)), int(std::lround(at->center.y - h / 2)), src.w, src.h};
        SDL_RenderCopy(renderer_, tex, &src, &at1);
        return;
    }
    const SDL_FRect dst{at->center.x - w / 2, at->center.y - h / 2, w * at->fill, h};
    const SDL_FPoint pivot{w / 2, h / 2};
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, d.rotation, &pivot, SDL_FLIP_NONE);
}

bool SdlPictures::Covers(const DrawItem& d, const Letterbox& box, const SDL_Rect& area) {
    if (d.kind != DrawItem::Kind::Image || d.sprite.empty() || d.color.a < 1 || d.rotation != 0 || d.fill < 1 ||
        d.keepAspect)
        return false;
    const float w = d.size.x * box.scale, h = d.size.y * box.scale;
    const Vec2 c = box.ToWindow(d.center);
    if (c.x - w / 2 > float(area.x) || c.y - h / 2 > float(area.y) || c.x + w / 2 < float(area.x + area.w) ||
        c.y + h / 2 < float(area.y + area.h))
        return false;
    const Raster* pic = Picture(d.sprite, int(std::lround(w)), int(std::lround(h)));
    return pic && pic->opaque;
}

bool SdlPictures::DrawSliced(const DrawItem& d, const Letterbox& box) {
    const auto cut = rules_.PlaceSliced(d, box);
    if (!cut) return false;
    if (!cut->shows) return true;
    const Raster* pic = Picture(d.sprite, int(cut->raster.x), int(cut->raster.y));
    if (!pic) return false;
    const Vec2 c = box.ToWindow(d.center);
    const SlicedPieces pieces = NineSlice(d, box, cut->art, {float(pic->w), float(pic->h)});
    if (pieces.count == 0) return true;
    // The pieces lie on whole pixels: put together once, the card is copied
    // pixel for pixel, so a damaged box's clip cuts it without changing it
    // (a stretched piece, clipped, samples its raster anew).
    float left = pieces.begin()->x, top = pieces.begin()->y, right = left, bottom = top;
    for (const SlicePiece& p : pieces) {
        left = std::min(left, p.x), top = std::min(top, p.y);
        right = std::max(right, p.x + p.w), bottom = std::max(bottom, p.y + p.h);
    }
    const SDL_Rect at{int(left), int(top), int(right - left), int(bottom - top)};
    if (SDL_Texture* card = Assembled(d.sprite, *pic, pieces, at)) {
        Tint(card, d.color);
        if (d.rotation == 0) {
            SDL_RenderCopy(renderer_, card, nullptr, &at);
        } else {
            const SDL_FRect dst{float(at.x), float(at.y), float(at.w), float(at.h)};
            const SDL_FPoint pivot{c.x - float(at.x), c.y - float(at.y)};
            SDL_RenderCopyExF(renderer_, card, nullptr, &dst, d.rotation, &pivot, SDL_FLIP_NONE);
        }
        return true;
    }
    Tint(pic->texture, d.color);
    for (const SlicePiece& p : pieces) {
        const SDL_Rect src{int(p.srcX), int(p.srcY), int(p.srcW), int(p.srcH)};
        const SDL_FRect dst{p.x, p.y, p.w, p.h};
        // Every piece turns about the centre of the whole rect.
        const SDL_FPoint pivot{c.x - p.x, c.y - p.y};
        SDL_RenderCopyExF(renderer_, pic->texture, &src, &dst, d.rotation, &pivot, SDL_FLIP_NONE);
    }
    return true;
}

const SdlPictures::Raster* SdlPictures::Picture(const std::string& sprite, int w, int h) {
    // Cap the longer side, keeping the shape.
    const int longest = std::max(w, h);
    if (longest > kMaxPictureSide) {
        w = std::max(1, w * kMaxPictureSide / longest);
        h = std::max(1, h * kMaxPictureSide / longest);
    }
    w = std::max(1, w);
    h = std::max(1, h);
    const Key key{sprite, w, h};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const std::string* usable = rules_.Usable(sprite);
    if (!usable) return nullptr;
    const std::string& file = *usable;
    // The picture's bytes come through the asset source, as every asset does.
    const auto bytes = Assets::Read(file);
    SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), int(bytes->size())) : nullptr;
    if (!rw) {
        // Pictures are read when first drawn, so this is where a missing one is named.
        rules_.ReportLine(sprite, MissingPicture(sprite, file) + "; drawn as a plain rect");
        return nullptr;
    }
    const bool svg = IsSvgFile(file);
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) {
        rules_.Report(sprite, file + " cannot be drawn: " + IMG_GetError());
        return nullptr;
    }
    const bool opaque = Opaque(surface);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!tex) {
        rules_.Report(sprite, file + " cannot become a texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Raster c;
    c.texture = tex;
    SDL_QueryTexture(tex, nullptr, nullptr, &c.w, &c.h);
    c.lastUsed = frame_;
    c.opaque = opaque;
    return &(pictures_[key] = c);
}

SDL_Texture* SdlPictures::Assembled(const std::string& sprite, const Raster& pic, const SlicedPieces& pieces,
                                     const SDL_Rect& at) {
    if (at.w <= 0 || at.h <= 0 || at.w > kMaxPictureSide * 2 || at.h > kMaxPictureSide * 2) return nullptr;
    // The cut, relative to the card's corner, names it with the raster it comes from.
    std::string key = sprite + '\n' + std::to_string(pic.w) + 'x' + std::to_string(pic.h);
    for (const SlicePiece& p : pieces)
        for (float v : {p.srcX, p.srcY, p.srcW, p.srcH, p.x - float(at.x), p.y - float(at.y), p.w, p.h})
            key += ' ' + std::to_string(long(v));
    if (auto it = assembled_.find(key); it != assembled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* card = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    if (!card) return nullptr;
    // Drawn into its own texture, then the target and clip of the draw under way come back.
    SDL_Texture* drawingOn = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_SetRenderTarget(renderer_, card) != 0) {
        SDL_DestroyTexture(card);
        return nullptr;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The pieces do not overlap: each is copied as it is, alpha and all.
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_NONE);
    Tint(pic.texture, {1, 1, 1, 1});
    for (const SlicePiece& p : pieces) {
        const SDL_Rect src{int(p.srcX), int(p.srcY), int(p.srcW), int(p.srcH)};
        const SDL_Rect dst{int(p.x) - at.x, int(p.y) - at.y, int(p.w), int(p.h)};
        SDL_RenderCopy(renderer_, pic.texture, &src, &dst);
    }
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, drawingOn);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(card, SDL_BLENDMODE_BLEND);
    assembled_[key] = Raster{card, at.w, at.h, frame_, false};
    return card;
}

void SdlPictures::Evict() {
    if (frame_ % 60 != 0) return;
    std::erase_if(pictures_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed < kEvictAfterFrames) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
    std::erase_if(assembled_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed < kEvictAfterFrames) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

}  // namespace eng
