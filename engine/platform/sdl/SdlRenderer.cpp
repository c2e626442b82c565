#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace eng {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteCatalogue sprites, const std::string& fontFile)
    : renderer_(renderer), texts_(renderer, fontFile), pictures_(renderer, std::move(sprites)) {}

SdlRenderer::~SdlRenderer() {
    if (target_) SDL_DestroyTexture(target_);
    if (small_) SDL_DestroyTexture(small_);
}

// The output size is in pixels rather than screen points, so the fit also holds on high-density
// displays.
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
// The backdrop: the share of the canvas's side that its strip beside a bar
// takes, how much smaller the canvas's copy is (blurred by being small), and
// canvas pixels past a strip that its small copy still reads.
constexpr float kStripShare = 0.01f;
constexpr int kBackdropShrink = 8;
constexpr int kStripReach = 2 * kBackdropShrink;

// Rects that do not meet become a plain empty rect, which Draw then drops by its zero width.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}
}  // namespace

void SdlRenderer::Draw(const DrawList& scene, const std::vector<DrawItem>& overlay) {
    pictures_.StartFrame();
    texts_.StartFrame();
    const Letterbox box = Box();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Nothing of the scene may spill into the bars.
    const SDL_Rect canvas{int(std::lround(box.offsetX)), int(std::lround(box.offsetY)),
                          int(std::lround(box.canvas.x * box.scale)), int(std::lround(box.canvas.y * box.scale))};
    // The scene and the overlay in one list, written over the one before
    // last's: its strings keep their room, so a frame allocates nothing.
    std::vector<DrawItem>& all = drawing_;
    all.resize(scene.items.size() + overlay.size());
    std::copy(scene.items.begin(), scene.items.end(), all.begin());
    std::copy(overlay.begin(), overlay.end(), all.begin() + long(scene.items.size()));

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
        // A text typed on whose other lines stay damages only its last line.
        std::vector<std::optional<eng::Box>> grown(all.size());
        if (lastDrawn_.size() == all.size())
            for (size_t i = 0; i < all.size(); ++i) {
                DrawItem &before = lastDrawn_[i], &after = all[i];
                if (after.kind != DrawItem::Kind::Text || after.text.size() <= before.text.size()) continue;
                // The same item but for its text?
                std::string a = std::move(after.text), b = std::move(before.text);
                after.text.clear();
                before.text.clear();
                const bool same = after == before;
                after.text = std::move(a);
                before.text = std::move(b);
                if (same) grown[i] = texts_.GrowthReach(before, after, box);
            }
        auto in = [](const std::vector<DrawItem>& items, const DrawItem& d) {
            return &d >= items.data() && &d < items.data() + items.size() ? size_t(&d - items.data()) : items.size();
        };
        auto bounds = [&](const DrawItem& d) {
            if (const size_t i = in(all, d); i < all.size() && grown[i]) return *grown[i];
            if (const size_t i = in(lastDrawn_, d); i < lastDrawn_.size() && i < grown.size() && grown[i]) return *grown[i];
            return DrawnBounds(d, box);
        };
        for (const eng::Box& b : DamagedBoxes(lastDrawn_, all, bounds)) {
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
        redrawnArea_ = long(canvas.w) * canvas.h;
    } else {
        redrawnArea_ = 0;
        for (const SDL_Rect& clip : clips) {
            DrawRegion(all, clip, box);
            redrawnArea_ += long(clip.w) * clip.h;
        }
        if (!clips.empty()) ++partialDraws_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The bars follow the canvas's edges: again whenever what was drawn reaches them.
    if (whole || std::any_of(clips.begin(), clips.end(), [&](const SDL_Rect& c) { return TouchesStrips(canvas, c); }))
        DrawBackdrop(canvas, outW, outH);
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    composed_ = true;
    composedW_ = outW;
    composedH_ = outH;
    lastDrawn_.swap(drawing_);
    pictures_.Evict();
    texts_.Evict();
}

bool SdlRenderer::TouchesStrips(const SDL_Rect& canvas, const SDL_Rect& clip) {
    const int sx = int(std::ceil(float(canvas.w) * kStripShare)) + kStripReach;
    const int sy = int(std::ceil(float(canvas.h) * kStripShare)) + kStripReach;
    const SDL_Rect inner{canvas.x + sx, canvas.y + sy, canvas.w - 2 * sx, canvas.h - 2 * sy};
    if (inner.w <= 0 || inner.h <= 0) return true;
    return clip.x < inner.x || clip.y < inner.y || clip.x + clip.w > inner.x + inner.w || clip.y + clip.h > inner.y + inner.h;
}

void SdlRenderer::DrawBackdrop(const SDL_Rect& canvas, int outW, int outH) {
    if (canvas.w <= 0 || canvas.h <= 0 || (canvas.x <= 0 && canvas.y <= 0 && canvas.w >= outW && canvas.h >= outH)) return;
    // The canvas as a texture: the composed one, or on the software
    // renderer's surface the pixels read back.
    SDL_Texture* source = target_;
    SDL_Rect from = canvas;
    SDL_Texture* read = nullptr;
    if (!source) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, canvas.w, canvas.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) return;
        if (SDL_RenderReadPixels(renderer_, &canvas, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0)
            read = SDL_CreateTextureFromSurface(renderer_, pixels);
        SDL_FreeSurface(pixels);
        if (!read) return;
        source = read;
        from = {0, 0, canvas.w, canvas.h};
    }
    const int sw = std::max(1, canvas.w / kBackdropShrink), sh = std::max(1, canvas.h / kBackdropShrink);
    if (!small_ || sw != smallW_ || sh != smallH_) {
        if (small_) SDL_DestroyTexture(small_);
        small_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
        smallW_ = sw, smallH_ = sh;
        if (small_) SDL_SetTextureScaleMode(small_, SDL_ScaleModeLinear);
    }
    if (!small_) {
        if (read) SDL_DestroyTexture(read);
        return;
    }
    SDL_BlendMode sourceBlend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode sourceScale = SDL_ScaleModeNearest;
    SDL_GetTextureBlendMode(source, &sourceBlend);
    SDL_GetTextureScaleMode(source, &sourceScale);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer_, small_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, source, &from, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 24, 18, 18, 77);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(source, sourceBlend);
    SDL_SetTextureScaleMode(source, sourceScale);
    SDL_SetRenderTarget(renderer_, target_);
    // Opaque copies, so drawing the bars again gives the same pixels.
    SDL_SetTextureBlendMode(small_, SDL_BLENDMODE_NONE);
    const int tx = std::max(1, int(std::lround(float(sw) * kStripShare))), ty = std::max(1, int(std::lround(float(sh) * kStripShare)));
    const int right = canvas.x + canvas.w, bottom = canvas.y + canvas.h;
    const struct {
        SDL_Rect strip, bar;
    } bars[] = {
        {{0, 0, sw, ty}, {canvas.x, 0, canvas.w, canvas.y}},
        {{0, sh - ty, sw, ty}, {canvas.x, bottom, canvas.w, outH - bottom}},
        {{0, 0, tx, sh}, {0, canvas.y, canvas.x, canvas.h}},
        {{sw - tx, 0, tx, sh}, {right, canvas.y, outW - right, canvas.h}},
    };
    for (const auto& b : bars)
        if (b.bar.w > 0 && b.bar.h > 0) SDL_RenderCopy(renderer_, small_, &b.strip, &b.bar);
    if (read) SDL_DestroyTexture(read);
}

void SdlRenderer::DrawRegion(const std::vector<DrawItem>& items, const SDL_Rect& clip, const Letterbox& box) {
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_Rect canvas{int(std::lround(box.offsetX)), int(std::lround(box.offsetY)),
                          int(std::lround(box.canvas.x * box.scale)), int(std::lround(box.canvas.y * box.scale))};
    // The canvas's black ground, unless an opaque picture lies over all of it.
    if (items.empty() || !pictures_.Covers(items.front(), box, canvas)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
    }
    const eng::Box area{float(clip.x), float(clip.y), float(clip.x + clip.w), float(clip.y + clip.h)};
    const bool whole = clip.x == canvas.x && clip.y == canvas.y && clip.w == canvas.w && clip.h == canvas.h;
    for (const DrawItem& d : items) {
        if (d.color.a <= 0) continue;
        if (!whole && !DrawnBounds(d, box).Overlaps(area)) continue;
        if (d.kind == DrawItem::Kind::Image) pictures_.Draw(d, box);
        else texts_.Draw(d, box);
    }
}

eng::Box SdlRenderer::DrawnBounds(const DrawItem& d, const Letterbox& box) {
    // Its rect on the window (no copy of the item: a text's string stays put).
    eng::Box b = TurnedBounds(box.ToWindow(d.center), {d.size.x * box.scale, d.size.y * box.scale}, d.rotation);
    if (d.kind != DrawItem::Kind::Text || d.text.empty() || d.fontSize <= 0) return b;
    // A text block may run past its rect (more lines than fit): its own box counts too.
    if (const auto reach = texts_.Reach(d, box)) return b.Union(*reach);
    return b;
}

}  // namespace eng
