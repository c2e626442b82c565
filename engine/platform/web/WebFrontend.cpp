#include "engine/platform/web/WebFrontend.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/common/NineSlice.h"
#include "engine/store/KeyValueStore.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/platform/web/WebPage.h"

namespace eng {
WebFrontend::WebFrontend(App& app, SpriteCatalogue sprites, PauseLook look)
    : app_(app), pictures_(std::move(sprites)), thanks_(look), turn_(look) {
    core_.SetCanvas(app.Config().canvas);
}

void WebFrontend::Mouse(PointerAction action, Vec2 css) { core_.Mouse(action, css); }

void WebFrontend::Finger(PointerAction action, int64_t finger, Vec2 css) { core_.Finger(action, finger, css); }

void WebFrontend::Resume() {
    core_.DropInput();
    core_.Invalidate();
    restart_ = true;
}

void WebFrontend::SetHidden(bool hidden) {
    const bool was = Held();
    hidden_ = hidden;
    Hold(was);
}

void WebFrontend::SetTurned(bool turned) {
    const bool was = Held();
    const bool changed = turned != turned_;
    turned_ = turned;
    if (changed) redraw_ = true;
    Hold(was);
}

void WebFrontend::Hold(bool was) {
    if (Held() == was) return;
    redraw_ = true;
    // The sound stops and goes on with the game: at once, since a hidden
    // page may see no frame until it is shown again.
    tt_js_hold(Held() ? 1 : 0);
    if (!Held()) Resume();
}

void WebFrontend::SetSafeArea(Insets backing) {
    if (backing.top == safe_.top && backing.right == safe_.right && backing.bottom == safe_.bottom && backing.left == safe_.left)
        return;
    safe_ = backing;
    core_.SetSafeArea(backing);
    core_.Invalidate();
    redraw_ = true;
}

std::vector<DrawItem> WebFrontend::CardsShown() const {
    std::vector<DrawItem> out;
    if (thanked_) out = thanks_.Overlay();
    if (turned_)
        for (DrawItem& d : turn_.Overlay()) out.push_back(std::move(d));
    return out;
}

void WebFrontend::Frame(double now, Vec2 css, Vec2 backing, DesktopHost* standIn) {
    if (playAgain_) return;
    if (!(css == css_) || !(backing == backing_)) {
        css_ = css, backing_ = backing;
        core_.SetSurface(css, backing);
        core_.Invalidate();
        redraw_ = true;
    }
    if (Held() || thanked_) {
        // Nothing steps: only the thanks card's button is heard, never while
        // held. The input is read to its end, not dropped, so the pointer's
        // lifts are seen too and the next press counts.
        for (InputFrame in = core_.NextInput(); in.pointerDown || in.pointerUp; in = core_.NextInput())
            if (thanked_ && !Held() && ThanksCard::PlayAgain(in)) {
                playAgain_ = true;
                return;
            }
        if (tt_js_take_redraw() || redraw_) Draw(thanked_ ? thanks_.Overlay() : FrontendCore::Overlay(standIn));
        return;
    }
    // The first frame, and the first after the page was hidden, start the beat.
    if (restart_) core_.Pacer().Restart(now - FramePacer::kFrameSeconds), restart_ = false;
    // While nothing runs, an animation frame steps nothing until input comes
    // or the moment the core names arrives.
    FrontendCore::FrameResult r;
    if (!core_.Resting() || core_.Left(now) <= 0) r = core_.Frame(app_, standIn, now);
    framesStepped_ += r.steps;
    if (r.quit) {
        // A page cannot close itself: the run ends here, everything of it
        // written and its music stopped, behind the thanks card.
        thanked_ = true;
        app_.Store().Flush();
        app_.Settings().Flush();
        tt_js_music("");
        Draw(thanks_.Overlay());
        return;
    }
    if (tt_js_take_redraw() || r.draw || redraw_) Draw(FrontendCore::Overlay(standIn));
}

void WebFrontend::Draw(const std::vector<DrawItem>& overlay) {
    ++framesDrawn_;
    const Letterbox box = core_.Box();
    tt_js_begin(24, 18, 18, std::round(box.offsetX), std::round(box.offsetY), std::round(box.canvas.x * box.scale),
                std::round(box.canvas.y * box.scale));
    const auto drawAll = [&](const std::vector<DrawItem>& items, const Letterbox& in) {
        for (const DrawItem& d : items) {
            if (d.color.a <= 0) continue;
            if (d.kind == DrawItem::Kind::Image) DrawImage(d, in);
            else DrawText(d, in);
        }
    };
    drawAll(app_.LastDrawList().items, box);
    drawAll(overlay, box);
    tt_js_backdrop();
    if (turned_) {
        // The turn card is laid out in a room of its own fitted to the whole window.
        tt_js_unclip();
        drawAll(turn_.Overlay(), Letterbox::Fit(TurnCard::kRoom, int(backing_.x), int(backing_.y), safe_));
    }
    tt_js_end();
    redraw_ = false;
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
