#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace eng {

// A pressable whose value (0 to 1) follows the pointer across its width
// while a press that began on it is held: a tap sets it, a drag moves it.
// It shows its value on its own children when it has them: "Fill" (an
// Image, filled to the value) and "Knob" (moved along the width).
class Slider : public Pressable, public PressTaker {
public:
    float value = 1;
    // Called when a tap or a drag changed the value.
    Event onChange;

    void Setup() override { Show(); }
    void OnPress(const PointerEvent& e) override;
    void Update() override;
    double UpdateDue() const override;
    // Set the value (clamped) without calling onChange, and show it.
    void SetValue(float v);
    // The value the canvas point `p` stands for: its place along the width.
    float ValueAt(Vec2 p) const;

private:
    void Follow(Vec2 p);
    void Show();
    bool dragging_ = false;
};

}  // namespace eng
