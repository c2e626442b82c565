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
}

void Jolt::Update() {
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - Clock::delta);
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
        const float s = 1 + strength * std::sin(t * std::numbers::pi_v<float>);
        scale_ = {s, s};
    }
    r.pos = r.pos + offset_;
    r.scale = {r.scale.x * scale_.x, r.scale.y * scale_.y};
}

void Jolt::Register(Fields<Jolt>& f) {
    f.Add("seconds", &Jolt::seconds).Add("strength", &Jolt::strength);
}

void PlayJolt(Object& o, Jolt::Kind kind) {
    Jolt* j = nullptr;
    for (auto& c : o.Components())
        if (auto* k = As<Jolt>(c.get()); k && k->kind == kind && !c->DestroyPending()) j = k;
    if (!j) {
        j = o.Add<Jolt>();
        j->kind = kind;
        if (kind == Jolt::Kind::Pop) j->strength = 0.25f;
    }
    j->Play();
}

}  // namespace eng
