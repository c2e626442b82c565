#include "engine/anim/Jolt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/Fields.h"
#include "engine/base/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

void Jolt::Play() {
    Apply(-1);  // take back what a shake still in progress has added
    left_ = seconds;
    ++plays_;
    FitWithin();
}

namespace {
struct Bounds {
    float left = 0, top = 0, right = 0, bottom = 0;
};
Bounds BoundsOf(const Object& o) {
    const Vec2 c = o.rect.WorldPosition(), s = o.rect.WorldScale(), size = o.rect.Size();
    const float hw = std::abs(size.x * s.x) / 2, hh = std::abs(size.y * s.y) / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}
// What `o` and everything below it cover, rects of no size left out.
void Cover(const Object& o, Bounds& b, bool& any) {
    const Bounds own = BoundsOf(o);
    if (own.right > own.left && own.bottom > own.top) {
        if (!any) b = own;
        b = {std::min(b.left, own.left), std::min(b.top, own.top), std::max(b.right, own.right),
             std::max(b.bottom, own.bottom)};
        any = true;
    }
    for (auto& child : o.Children()) Cover(*child, b, any);
}
// The largest factor by which a span from `c` to `edge` may grow and stay short of `limit`.
float Room(float c, float edge, float limit) {
    const float reach = edge - c;
    if (std::abs(reach) < 1e-3f) return 1e6f;
    return std::max(1.0f, (limit - c) / reach);
}
}  // namespace

// The pop's peak and centre for this play: about the middle of what it
// swells, as far as `within`'s rect lets it (rotations aside).
void Jolt::FitWithin() {
    peak_ = strength;
    aboutPivot_ = false;
    if (kind != Kind::Pop || !within) return;
    Bounds u;
    bool any = false;
    Cover(object(), u, any);
    if (!any) return;
    // Clear of the rect's own edge, where a card's border stroke lies, as
    // far as it was clear at rest (a text filling its badge may touch it).
    constexpr float kClear = 4;
    Bounds w = BoundsOf(*within);
    auto clear = [&](float gap) { return std::clamp(gap, 0.0f, kClear); };
    w = {w.left + clear(u.left - w.left), w.top + clear(u.top - w.top), w.right - clear(w.right - u.right),
         w.bottom - clear(w.bottom - u.bottom)};
    const Vec2 c{(u.left + u.right) / 2, (u.top + u.bottom) / 2};
    const float fit = std::min({Room(c.x, u.left, w.left), Room(c.x, u.right, w.right), Room(c.y, u.top, w.top),
                                Room(c.y, u.bottom, w.bottom)});
    peak_ = std::clamp(fit - 1, 0.0f, strength);
    // The centre's offset from the rect's own, in the parent's units.
    const Vec2 at = object().rect.WorldPosition();
    const Object* parent = object().Parent();
    const Vec2 ps = parent ? parent->rect.WorldScale() : Vec2{1, 1};
    pivot_ = {ps.x != 0 ? (c.x - at.x) / ps.x : 0, ps.y != 0 ? (c.y - at.y) / ps.y : 0};
    aboutPivot_ = true;
}

void Jolt::Update() {
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - Clock::delta);
    // With seconds 0.32 and 0.24 left, t is 0.25; at zero, -1 restores the rect.
    Apply(left_ > 0 ? 1 - left_ / seconds : -1);
}

double Jolt::UpdateDue() const { return left_ > 0 ? Due::kNextFrame : Due::kOnInput; }

void Jolt::OnDeactivated() {
    Apply(-1);
    left_ = 0;
}

// t in 0..1 through the jolt; t < 0 puts the rect back.
void Jolt::Apply(float t) {
    Rect& r = object().rect;
    if (World::HasCurrent()) World::Current().Moved(object());
    r.pos = r.pos - offset_;
    r.scale = {r.scale.x / scale_.x, r.scale.y / scale_.y};
    offset_ = {};
    scale_ = {1, 1};
    if (t < 0) return;
    const float fade = 1 - t;
    if (kind == Kind::Shake) {
        offset_ = {strength * fade * std::sin(t * 3 * 2 * std::numbers::pi_v<float>), 0};
    } else {
        const float s = 1 + peak_ * std::sin(t * std::numbers::pi_v<float>);
        scale_ = {s, s};
        // Swelling about the pivot: the rect's centre moves away from it as it grows.
        if (aboutPivot_) offset_ = {-pivot_.x * (s - 1), -pivot_.y * (s - 1)};
    }
    r.pos = r.pos + offset_;
    r.scale = {r.scale.x * scale_.x, r.scale.y * scale_.y};
}

void Jolt::Register(Fields<Jolt>& f) {
    f.Add("seconds", &Jolt::seconds).Add("strength", &Jolt::strength);
}

void PlayJolt(Object& o, Jolt::Kind kind, Object* within) {
    Jolt* j = nullptr;
    for (auto& c : o.Components())
        if (auto* k = As<Jolt>(c.get()); k && k->kind == kind && !c->DestroyPending()) j = k;
    if (!j) {
        j = o.Add<Jolt>();
        j->kind = kind;
        if (kind == Jolt::Kind::Pop) j->strength = 0.25f;
    }
    j->within = within;
    j->Play();
}

}  // namespace eng
