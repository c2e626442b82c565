/*
 * Runs a timed caption from one entry point. Show stores the words, place and start time and
 * starts Play, which turns the time gone by into a share of the life and hands it to Apply until
 * that share reaches 1. The run number shared by Show and Play leaves one sequence in charge.
 */
#include "game/effects/Caption.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/base/Clock.h"
#include "engine/core/Object.h"

namespace game {

void Caption::Show(const std::string& words, eng::Vec2 where) {
    if (!taken_) {
        // Read once, because Apply overwrites these colours: a reading taken in mid-fade would
        // keep a faded alpha as the full one.
        for (eng::Drawable* g : object().AllBelow<eng::Drawable>(true)) alphas_.emplace_back(g, g->color.a);
        taken_ = true;
    }
    if (eng::Text* text = object().FindBelow<eng::Text>(true)) text->text = words;
    where_ = where;
    began_ = eng::Clock::timeExact;
    showing_ = true;
    object().SetShown(true);
    Apply(0);
    StartSequence(Play(++run_));
}

std::string Caption::Words() const {
    const eng::Text* text = object().FindBelow<eng::Text>(true);
    return text ? text->text : "";
}

eng::Sequence Caption::Play(int run) {
    for (;;) {
        co_await eng::Wait(0);
        // A later Show has taken over: its own sequence runs the caption now.
        if (run != run_) co_return;
        const float t = float((eng::Clock::timeExact - began_) / std::max(seconds, 0.01f));
        if (t >= 1) break;
        Apply(t);
    }
    Apply(0);
    object().rect.SetWorldPosition(where_);
    object().SetShown(false);
    showing_ = false;
}

void Caption::Apply(float t) {
    object().rect.SetWorldPosition({where_.x, where_.y - rise * t});
    const float left = (1 - t) * seconds;
    // With 1.4 seconds and a 0.6 fade, t = 0.75 leaves 0.35 s, so alphas are scaled by about 0.58.
    const float shown = fade > 0 && left < fade ? std::max(0.0f, left / fade) : 1.0f;
    for (auto& [g, alpha] : alphas_)
        if (g) g->color.a = alpha * shown;
}

void Caption::Register(eng::Fields<Caption>& f) {
    f.Add("seconds", &Caption::seconds).Add("fade", &Caption::fade).Add("rise", &Caption::rise);
}

}  // namespace game
