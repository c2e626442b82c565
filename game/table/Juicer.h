#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

// The juicer's picture: lights up while a food is carried over it.
class Juicer : public eng::Component, public eng::HoverTaker {
public:
    // Looked up at set-up: a pointer can cross the juicer in the scene's first
    // frame, before any Start has run.
    void Setup() override;
    void OnHoverStart(const eng::PointerEvent& eventData) override;
    void OnHoverEnd(const eng::PointerEvent& eventData) override;

private:
    eng::Ref<eng::Image> m_Image;
    eng::Ref<eng::Animator> par_Animator;
    std::string def_Spr;
};

}  // namespace game
