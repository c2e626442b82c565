/*
 * Moves a value between 0 and 1 with the pointer. OnPress starts a drag and Update carries it on;
 * both go through Follow, which fires onChange only when the value differs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Input.h"
#include "engine/core/Object.h"

namespace eng {

void Slider::OnPress(const PointerEvent& e) {
    if (!acceptsInput) return;
    dragging_ = true;
    Follow(e.position);
}

void Slider::Update() {
    if (!dragging_) return;
    // The drag goes on wherever the pointer wanders, until it lifts.
    Follow(Input::Pointer());
    // Tested after following, so the frame of the release still takes the pointer's position.
    if (!Input::Held()) dragging_ = false;
}

double Slider::UpdateDue() const { return dragging_ ? Due::kNextFrame : Due::kOnInput; }

float Slider::ValueAt(Vec2 p) const {
    const float width = rect().Size().x * rect().WorldScale().x;
    if (width <= 0) return value;
    // With a width of 200 centred on x = 500, a pointer at 550 gives 50 / 200 + 0.5 = 0.75.
    return std::clamp((p.x - rect().WorldPosition().x) / width + 0.5f, 0.0f, 1.0f);
}

void Slider::Follow(Vec2 p) {
    const float v = ValueAt(p);
    if (v == value) return;
    SetValue(v);
    onChange.Fire();
}

void Slider::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    Show();
}

void Slider::Show() {
    if (Object* fill = object().FindChild("Fill"))
        if (auto* image = fill->Get<Image>()) image->fill = value;
    if (Object* knob = object().FindChild("Knob")) knob->rect.pos.x = (value - 0.5f) * rect().Size().x;
}

}  // namespace eng
