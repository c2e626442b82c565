#include "engine/platform/web/WebFrontend.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/platform/common/NineSlice.h"
#include "engine/store/KeyValueStore.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/platform/web/WebPage.h"

namespace eng {
WebFrontend::WebFrontend(App& app, SpriteCatalogue sprites, PauseLook look)
    : app_(app), sprites_(sprites), pictures_(std::move(sprites)), thanks_(look), turn_(look) {
    core_.SetCanvas(app.Config().canvas);
}

void WebFrontend::Mouse(PointerAction action, Vec2 css) { core_.Mouse(action, css); }

void WebFrontend::Finger(PointerAction action, int64_t finger, Vec2 css) { core_.Finger(action, finger, css); }

void WebFrontend::Resume() {
    core_.DropInput();
    core_.Invalidate();
    restart_ = true;
    wholeNext_ = true;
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
        // A canvas given a new size has lost its pixels.
        wholeNext_ = true;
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
        if (tt_js_take_redraw() || redraw_ || wholeNext_)
            Draw(thanked_ ? thanks_.Overlay() : FrontendCore::Overlay(standIn), true);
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
        Draw(thanks_.Overlay(), true);
        return;
    }
    // A picture that arrived, a canvas that lost its pixels (its context
    // lost) or a change of the page's own picture is drawn whole: the draw
    // list need not have changed.
    if (tt_js_take_redraw() || redraw_) wholeNext_ = true;
    if (wholeNext_ || r.draw) Draw(FrontendCore::Overlay(standIn), wholeNext_);
}

double WebFrontend::Wait(double now) const {
    if (playAgain_ || redraw_ || wholeNext_) return 0;
    // Held or thanked, nothing steps: only what the page tells it changes a frame.
    if (Held() || thanked_) return FramePacer::kForever;
    if (restart_ || !core_.Resting()) return 0;
    return std::max(0.0, core_.Left(now));
}

namespace {
// A share of the canvas past which one whole draw is cheaper than boxes.
constexpr float kWholeDrawShare = 0.6f;
// Backing pixels added around every damaged box: smoothed edges of turned and scaled pictures.
constexpr float kDamagePad = 2;

// Whether a damaged box (x, y, w, h) comes near the strip along the canvas's
// edges that the page's bars are made from (1 % of a side, and the blur's reach).
bool ReachesEdge(const std::vector<double>& clips, const eng::Box& canvas) {
    const double w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    const double sx = std::max(2.0, w * 0.01) + 16, sy = std::max(2.0, h * 0.01) + 16;
    for (size_t i = 0; i + 4 <= clips.size(); i += 4)
        if (clips[i] < canvas.left + sx || clips[i + 1] < canvas.top + sy || clips[i] + clips[i + 2] > canvas.right - sx ||
            clips[i + 1] + clips[i + 3] > canvas.bottom - sy)
            return true;
    return false;
}
}  // namespace

void WebFrontend::Draw(const std::vector<DrawItem>& overlay, bool whole) {
    const Letterbox box = core_.Box();
    std::vector<DrawItem> all;
    all.reserve(app_.LastDrawList().items.size() + overlay.size());
    all.insert(all.end(), app_.LastDrawList().items.begin(), app_.LastDrawList().items.end());
    all.insert(all.end(), overlay.begin(), overlay.end());
    const eng::Box canvas{std::round(box.offsetX), std::round(box.offsetY), std::round(box.offsetX) + std::round(box.canvas.x * box.scale),
                          std::round(box.offsetY) + std::round(box.canvas.y * box.scale)};
    std::vector<double> clips;
    if (!whole) {
        double area = 0;
        for (const eng::Box& b : DamagedBoxes(lastDrawn_, all, [&](const DrawItem& d) { return DrawnBounds(d, box); })) {
            // Whole backing pixels, inside the canvas.
            const double l = std::max(double(std::floor(b.left) - kDamagePad), double(canvas.left));
            const double t = std::max(double(std::floor(b.top) - kDamagePad), double(canvas.top));
            const double r = std::min(double(std::ceil(b.right) + kDamagePad), double(canvas.right));
            const double btm = std::min(double(std::ceil(b.bottom) + kDamagePad), double(canvas.bottom));
            if (r <= l || btm <= t) continue;
            clips.insert(clips.end(), {l, t, r - l, btm - t});
            area += (r - l) * (btm - t);
        }
        if (area > kWholeDrawShare * double(canvas.right - canvas.left) * double(canvas.bottom - canvas.top)) whole = true;
        // Nothing differs where it shows: the kept canvas is already right.
        else if (clips.empty()) {
            lastDrawn_ = std::move(all);
            core_.Drawn(overlay);
            return;
        }
    }
    ++framesDrawn_;
    if (whole) {
        tt_js_begin(24, 18, 18, canvas.left, canvas.top, canvas.right - canvas.left, canvas.bottom - canvas.top);
        DrawItems(all, box);
    } else {
        tt_js_begin_boxes(clips.data(), int(clips.size() / 4));
        // Only the items that meet a box: the rest cannot change a pixel in them.
        for (const DrawItem& d : all) {
            if (d.color.a <= 0) continue;
            const eng::Box b = DrawnBounds(d, box);
            for (size_t i = 0; i < clips.size(); i += 4)
                if (b.Overlaps({float(clips[i]), float(clips[i + 1]), float(clips[i] + clips[i + 2]), float(clips[i + 1] + clips[i + 3])})) {
                    DrawItems({&d, 1}, box);
                    break;
                }
        }
    }
    // The bars carry the canvas's edge strips: drawn again with a whole
    // draw, or when a box reaches a strip. Where bars meet in a corner they
    // show the whole picture blurred: any box changes it.
    const bool barsMeet = (canvas.top > 0 || canvas.bottom < backing_.y) && (canvas.left > 0 || canvas.right < backing_.x);
    if (whole || barsMeet || ReachesEdge(clips, canvas))
        tt_js_backdrop();
    if (turned_) {
        // The turn card is laid out in a room of its own fitted to the whole window.
        tt_js_unclip();
        DrawItems(turn_.Overlay(), Letterbox::Fit(TurnCard::kRoom, int(backing_.x), int(backing_.y), safe_));
    }
    tt_js_end();
    wholeNext_ = false;
    redraw_ = false;
    lastDrawn_ = std::move(all);
    core_.Drawn(overlay);
    if (framesDrawn_ % 60 == 0)
        std::erase_if(blocks_, [&](auto& kv) { return framesDrawn_ - kv.second.lastUsed >= kEvictAfterDraws; });
}

void WebFrontend::DrawItems(std::span<const DrawItem> items, const Letterbox& box) {
    for (const DrawItem& d : items) {
        if (d.color.a <= 0) continue;
        if (d.kind == DrawItem::Kind::Image) DrawImage(d, box);
        else DrawText(d, box);
    }
}

void WebFrontend::DrawWholeAgain() {
    const Letterbox box = core_.Box();
    tt_js_begin(24, 18, 18, std::round(box.offsetX), std::round(box.offsetY), std::round(box.canvas.x * box.scale),
                std::round(box.canvas.y * box.scale));
    DrawItems(lastDrawn_, box);
    tt_js_backdrop();
    tt_js_end();
}

eng::Box WebFrontend::DrawnBounds(const DrawItem& d, const Letterbox& box) {
    DrawItem onWindow = d;
    onWindow.center = box.ToWindow(d.center);
    onWindow.size = {d.size.x * box.scale, d.size.y * box.scale};
    const eng::Box b = RectBounds(onWindow);
    if (d.kind != DrawItem::Kind::Text || d.text.empty() || d.fontSize <= 0) return b;
    // A text block may run past its rect (more lines than fit): its own box
    // counts too, laid out as DrawText lays it out.
    const TextRoom room = TextRoomOf(d, box);
    const int px = room.shrink ? FittedSize(d.text, room) : room.px;
    const Block& block = Layout(d.text, px, room.wrap);
    const float bw = float(block.width), bh = float(std::max(1, block.skip * int(block.lines.size())));
    const Vec2 at = PlaceBlock(room, d.align, bw, bh);
    // Glyphs may reach a little past their advance and line (italics, accents).
    const float margin = std::ceil(float(px) / 4);
    const eng::Box placed{at.x - margin, at.y - margin, at.x + bw + margin, at.y + bh + margin};
    if (d.rotation == 0) return b.Union(placed);
    // Turned about the rect's centre, the block stays within the circle through its farthest corner.
    const Vec2 c = onWindow.center;
    float reach = 0;
    for (const Vec2 p : {Vec2{placed.left, placed.top}, Vec2{placed.right, placed.top}, Vec2{placed.left, placed.bottom},
                         Vec2{placed.right, placed.bottom}})
        reach = std::max(reach, std::hypot(p.x - c.x, p.y - c.y));
    return b.Union({c.x - reach, c.y - reach, c.x + reach, c.y + reach});
}

bool WebFrontend::Arrived(const std::string& sprite) {
    if (streamed_) return true;
    const auto it = sprites_.entries.find(sprite);
    return it == sprites_.entries.end() || tt_js_arrived(it->second.file.c_str()) != 0;
}

void WebFrontend::DrawImage(const DrawItem& d, const Letterbox& box) {
    // A picture still on its way is not placed yet (its art's size is not
    // known); the whole canvas is drawn again when it arrives.
    if (!d.sprite.empty() && !Arrived(d.sprite)) return;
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

// The result refers to an entry in blocks_, so use it within the current draw: the eviction at the
// end of Draw may remove it later.
const WebFrontend::Block& WebFrontend::Layout(const std::string& text, int px, int wrapWidth) {
    const auto key = std::make_tuple(text, px, wrapWidth);
    if (auto it = blocks_.find(key); it != blocks_.end()) {
        it->second.lastUsed = framesDrawn_;
        return it->second;
    }
    Block b;
    // Widths round up, so a line measuring 99.2 counts as 100 and does not fit a wrap width of 99.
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
