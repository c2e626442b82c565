#include "engine/platform/web/WebFrontend.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/SvgSize.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/TextLayout.h"
#include "engine/platform/web/WebPage.h"

namespace eng {
WebFrontend::WebFrontend(App& app, SpriteCatalogue sprites) : app_(app), sprites_(std::move(sprites)) {}

void WebFrontend::Pointer(PointerType type, float x, float y) { pointerQueue_.push_back({type, {x, y}}); }

void WebFrontend::KeyDown(Key key) { keys_.push_back(key); }

void WebFrontend::Resume() {
    last_ = -1;
    pointerQueue_.clear();
    keys_.clear();
    held_ = false;
    dirty_ = true;
}

InputFrame WebFrontend::NextInput() {
    InputFrame in;
    // One press or release per frame, so a quick tap still reads as down, then up.
    while (!pointerQueue_.empty()) {
        const PointerEvent& e = pointerQueue_.front();
        if (e.type != PointerType::Move && (in.pointerDown || in.pointerUp)) break;
        pointerAt_ = e.at;
        if (e.type == PointerType::Down && !held_) in.pointerDown = true, held_ = true;
        if (e.type == PointerType::Up && held_) in.pointerUp = true, held_ = false;
        pointerQueue_.pop_front();
    }
    in.pointer = box_.ToCanvas(pointerAt_);
    in.pointerHeld = held_;
    in.keysDown = std::move(keys_);
    keys_.clear();
    return in;
}

bool WebFrontend::Frame(double now, int width, int height) {
    if (ended_) return false;
    if (width != width_ || height != height_) {
        width_ = width, height_ = height;
        box_ = Letterbox::Fit(width, height);
        dirty_ = true;
    }
    const float dt = last_ < 0 ? 1.0f / 60 : float(std::clamp(now - last_, 0.0, double(kMaxFrameSeconds)));
    last_ = now;
    app_.Step(dt, NextInput());
    ++framesStepped_;
    if (tt_js_take_redraw()) dirty_ = true;
    if (dirty_ || app_.DrawListChanged()) Draw();
    if (app_.QuitRequested()) ended_ = true;
    return !ended_;
}

void WebFrontend::Draw() {
    ++draws_;
    const float cw = Letterbox::kCanvasW * box_.scale, ch = Letterbox::kCanvasH * box_.scale;
    tt_js_begin(24, 18, 18, std::round(box_.offsetX), std::round(box_.offsetY), std::round(cw), std::round(ch));
    for (const DrawItem& d : app_.LastDrawList().items) {
        if (d.color.a <= 0) continue;
        if (d.kind == DrawItem::Kind::Image) DrawImage(d);
        else DrawText(d);
    }
    tt_js_end();
    dirty_ = false;
    ++framesDrawn_;
    if (draws_ % 60 == 0)
        std::erase_if(blocks_, [&](auto& kv) { return draws_ - kv.second.lastUsed >= kEvictAfterDraws; });
}

void WebFrontend::Report(const std::string& sprite, const std::string& what) {
    if (!reported_.insert(sprite).second) return;
    Log::Write("sprite " + sprite + ": " + what);
}

bool WebFrontend::SizeAllowed(const std::string& sprite, const std::string& file) {
    const std::string why = OversizedSvg(file);
    if (why.empty()) return true;
    Report(sprite, file + " " + why + "; drawn as a plain rect");
    return false;
}

float WebFrontend::Aspect(const std::string& sprite) {
    if (auto it = aspects_.find(sprite); it != aspects_.end()) return it->second;
    auto entry = sprites_.entries.find(sprite);
    const float aspect = entry == sprites_.entries.end() ? 1.0f : DeclaredSvgAspect(entry->second.file).value_or(1.0f);
    return aspects_[sprite] = aspect;
}

void WebFrontend::DrawImage(const DrawItem& d) {
    float w = d.size.x * box_.scale, h = d.size.y * box_.scale;
    if (d.keepAspect && !d.sprite.empty()) {
        const float aspect = Aspect(d.sprite);
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
    }
    const float fill = std::clamp(d.fill, 0.0f, 1.0f);
    if (w < 0.5f || h < 0.5f || fill <= 0) return;
    const Vec2 c = box_.ToWindow(d.center);
    const Color& k = d.color;
    if (!d.sprite.empty() && !reported_.count(d.sprite)) {
        auto entry = sprites_.entries.find(d.sprite);
        if (entry == sprites_.entries.end()) {
            Report(d.sprite, "no picture in sprites.json");
        } else if (SizeAllowed(d.sprite, entry->second.file)) {
            const int drawn = tt_js_image(entry->second.file.c_str(), c.x, c.y, w, h, d.rotation, fill, k.r, k.g, k.b, k.a);
            if (drawn >= 0) return;
            Report(d.sprite, entry->second.file + " cannot be drawn");
        }
    }
    // No picture: a plain rect in the image's colour.
    tt_js_rect(c.x, c.y, w, h, d.rotation, fill, k.r, k.g, k.b, k.a);
}

const WebFrontend::Block& WebFrontend::Layout(const std::string& text, int px, int wrapWidth) {
    const auto key = std::make_tuple(text, px, wrapWidth);
    if (auto it = blocks_.find(key); it != blocks_.end()) {
        it->second.lastUsed = draws_;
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
    b.lastUsed = draws_;
    return blocks_[key] = std::move(b);
}

void WebFrontend::DrawText(const DrawItem& d) {
    if (d.text.empty() || d.fontSize <= 0) return;
    const int px = std::max(1, int(std::lround(d.fontSize * box_.scale)));
    const float w = d.size.x * box_.scale, h = d.size.y * box_.scale;
    const int align = int(d.align), hAlign = align % 3, vAlign = align / 3;
    const Block& b = Layout(d.text, px, std::max(1, int(std::floor(w))));
    const int blockH = std::max(1, b.skip * int(b.lines.size()));
    const Vec2 c = box_.ToWindow(d.center);
    const float left = c.x - w / 2, top = c.y - h / 2;
    // Whole device pixels keep glyphs sharp.
    const float x = std::round(hAlign == 0 ? left : hAlign == 1 ? c.x - b.width / 2.0f : left + w - b.width);
    const float y = std::round(vAlign == 0 ? top : vAlign == 1 ? c.y - blockH / 2.0f : top + h - blockH);
    const Color& k = d.color;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        if (b.lines[i].empty()) continue;
        const int lw = b.widths[i];
        const int lx = hAlign == 0 ? 0 : hAlign == 1 ? (b.width - lw) / 2 : b.width - lw;
        tt_js_text(b.lines[i].c_str(), x + lx, y + float(i) * b.skip, px, k.r, k.g, k.b, k.a, d.rotation, c.x, c.y);
    }
}

}  // namespace eng
