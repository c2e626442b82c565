#include "engine/platform/web/WebFrontend.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/common/NineSlice.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/platform/web/WebPage.h"

namespace eng {
WebFrontend::WebFrontend(App& app, SpriteCatalogue sprites) : app_(app), pictures_(std::move(sprites)) {
    core_.SetCanvas(app.Config().canvas);
}

void WebFrontend::Mouse(PointerAction action, Vec2 css) { core_.Mouse(action, css); }

void WebFrontend::Finger(PointerAction action, int64_t finger, Vec2 css) { core_.Finger(action, finger, css); }

void WebFrontend::Resume() {
    core_.DropInput();
    core_.Invalidate();
    restart_ = true;
}

bool WebFrontend::Frame(double now, Vec2 css, Vec2 backing, DesktopHost* standIn) {
    if (ended_) return false;
    if (!(css == css_) || !(backing == backing_)) {
        css_ = css, backing_ = backing;
        core_.SetSurface(css, backing);
        core_.Invalidate();
    }
    // The first frame, and the first after the page was hidden, start the beat.
    if (restart_) core_.Pacer().Restart(now - FramePacer::kFrameSeconds), restart_ = false;
    // While nothing runs, an animation frame steps nothing until input comes
    // or the moment the core names arrives.
    FrontendCore::FrameResult r;
    if (!core_.Resting() || core_.Left(now) <= 0) r = core_.Frame(app_, standIn, now);
    framesStepped_ += r.steps;
    if (r.quit) {
        ended_ = true;
        return false;
    }
    if (tt_js_take_redraw() || r.draw) Draw(FrontendCore::Overlay(standIn));
    return true;
}

void WebFrontend::Draw(const std::vector<DrawItem>& overlay) {
    ++framesDrawn_;
    const Letterbox box = core_.Box();
    tt_js_begin(24, 18, 18, std::round(box.offsetX), std::round(box.offsetY), std::round(box.canvas.x * box.scale),
                std::round(box.canvas.y * box.scale));
    for (const auto* list : {&app_.LastDrawList().items, &overlay})
        for (const DrawItem& d : *list) {
            if (d.color.a <= 0) continue;
            if (d.kind == DrawItem::Kind::Image) DrawImage(d, box);
            else DrawText(d, box);
        }
    tt_js_end();
    core_.Drawn(overlay);
    if (framesDrawn_ % 60 == 0)
        std::erase_if(blocks_, [&](auto& kv) { return framesDrawn_ - kv.second.lastUsed >= kEvictAfterDraws; });
}

void WebFrontend::DrawImage(const DrawItem& d, const Letterbox& box) {
    if (DrawSliced(d, box)) return;
    const auto at = pictures_.Place(d, box);
    if (!at) return;
    const Color& k = d.color;
    if (!d.sprite.empty())
        if (const std::string* file = pictures_.Usable(d.sprite)) {
            const int drawn =
                tt_js_image(file->c_str(), at->center.x, at->center.y, at->size.x, at->size.y, d.rotation, at->fill, k.r, k.g, k.b, k.a);
            if (drawn >= 0) return;
            pictures_.Report(d.sprite, *file + " cannot be drawn");
        }
    // No picture: a plain rect in the image's colour.
    tt_js_rect(at->center.x, at->center.y, at->size.x, at->size.y, d.rotation, at->fill, k.r, k.g, k.b, k.a);
}

bool WebFrontend::DrawSliced(const DrawItem& d, const Letterbox& box) {
    const auto cut = pictures_.PlaceSliced(d, box);
    if (!cut) return false;
    if (!cut->shows) return true;
    const std::string* file = pictures_.Usable(d.sprite);
    if (!file) return false;
    // Drawn as the nine pieces the window draws, out of one raster.
    const SlicedPieces pieces = NineSlice(d, box, cut->art, cut->raster);
    double flat[9 * 8];
    int n = 0;
    for (const SlicePiece& p : pieces)
        for (float v : {p.srcX, p.srcY, p.srcW, p.srcH, p.x, p.y, p.w, p.h}) flat[n++] = v;
    const Vec2 c = box.ToWindow(d.center);
    const Color& k = d.color;
    const int drawn = tt_js_sliced(file->c_str(), cut->raster.x, cut->raster.y, c.x, c.y, d.rotation, k.r, k.g, k.b, k.a,
                                   flat, pieces.count);
    if (drawn >= 0) return true;
    pictures_.Report(d.sprite, *file + " cannot be drawn");
    return false;
}

const WebFrontend::Block& WebFrontend::Layout(const std::string& text, int px, int wrapWidth) {
    const auto key = std::make_tuple(text, px, wrapWidth);
    if (auto it = blocks_.find(key); it != blocks_.end()) {
        it->second.lastUsed = framesDrawn_;
        return it->second;
    }
    Block b;
    auto measure = [px](const std::string& s) { return s.empty() ? 0 : int(std::ceil(tt_js_measure(s.c_str(), px))); };
    b.lines = WrapText(text, wrapWidth, measure);
    b.width = 1;
    for (const auto& line : b.lines) {
        b.widths.push_back(measure(line));
        b.width = std::max(b.width, b.widths.back());
    }
    b.skip = tt_js_line_skip(px);
    b.lastUsed = framesDrawn_;
    return blocks_[key] = std::move(b);
}

int WebFrontend::FittedSize(const std::string& text, const TextRoom& room) {
    const auto key = std::make_tuple(text, room.px, room.minPx, room.wrap, room.height);
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    // Laid out and measured, not drawn: only the size found is drawn.
    const int size = TextSizeIn(room, [&](int p) {
        const Block& b = Layout(text, p, room.wrap);
        return Vec2{float(b.width), float(std::max(1, b.skip * int(b.lines.size())))};
    });
    // Sizes are few (one per counter and window size); a typewriter's prefixes would not be.
    if (fitted_.size() > 512) fitted_.clear();
    return fitted_[key] = size;
}

void WebFrontend::DrawText(const DrawItem& d, const Letterbox& box) {
    if (d.text.empty() || d.fontSize <= 0) return;
    // Wrapped and aligned in the room inside the padding, at the size that
    // fits it: the window's rules (TextRoomOf, TextSizeIn, PlaceBlock).
    const TextRoom room = TextRoomOf(d, box);
    const int px = room.shrink ? FittedSize(d.text, room) : room.px;
    const Block& b = Layout(d.text, px, room.wrap);
    const int blockH = std::max(1, b.skip * int(b.lines.size()));
    const Vec2 at = PlaceBlock(room, d.align, float(b.width), float(blockH));
    const Color& k = d.color;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        if (b.lines[i].empty()) continue;
        const int lx = LineOffset(d.align, b.width, b.widths[i]);
        tt_js_text(b.lines[i].c_str(), at.x + lx, at.y + float(i) * b.skip, px, k.r, k.g, k.b, k.a, d.rotation, room.pivot.x,
                   room.pivot.y);
    }
}

}  // namespace eng
