#include "engine/platform/common/FrontendCore.h"

#include <algorithm>
#include <utility>

#include "engine/app/RunState.h"
#include "engine/base/Clock.h"
#include "engine/host/Host.h"

namespace eng {

float FramePacer::Begin(double now) {
    const double cap = std::max(kMaxStep, restUntil_ - last_ + kMaxStep);
    const float step = float(std::clamp(now - last_, 0.0, cap));
    next_ = now >= next_ && now < next_ + kFrameSeconds ? next_ + kFrameSeconds : now + kFrameSeconds;
    last_ = now;
    restUntil_ = -kForever;
    return step;
}

void FrontendCore::SetSurface(Vec2 points, Vec2 pixels) {
    // Until the pointer has been anywhere, it rests in the middle of the surface.
    if (!pointerMoved_) pointer_ = pixels * 0.5f;
    points_ = points;
    pixels_ = pixels;
}

Letterbox FrontendCore::Box() const { return Letterbox::Fit(canvas_, int(pixels_.x), int(pixels_.y), safe_); }

Vec2 FrontendCore::ToPixels(Vec2 points) const {
    // On a high-density screen the surface has more pixels than the window has points.
    if (points_.x <= 0 || points_.y <= 0) return points;
    return {points.x * pixels_.x / points_.x, points.y * pixels_.y / points_.y};
}

void FrontendCore::Push(PointerAction action, Vec2 points) {
    pointerQueue_.push_back({action, ToPixels(points)});
}

void FrontendCore::Mouse(PointerAction action, Vec2 points, bool echoOfTouch) {
    // Touch already arrives as touch; its echo would press twice.
    if (echoOfTouch) return;
    Push(action, points);
}

void FrontendCore::Finger(PointerAction action, int64_t finger, Vec2 points) {
    if (action == PointerAction::Down && !fingerDown_) {
        fingerDown_ = true;
        finger_ = finger;
    } else if (!fingerDown_ || finger != finger_) {
        return;
    }
    if (action == PointerAction::Up) fingerDown_ = false;
    Push(action, points);
}

void FrontendCore::DropInput() {
    pointerQueue_.clear();
    keys_.clear();
}

InputFrame FrontendCore::NextInput() {
    InputFrame in;
    // One press or release per step, so a quick click still reads as down, then up.
    while (!pointerQueue_.empty()) {
        const PointerEvent& e = pointerQueue_.front();
        if (e.action != PointerAction::Move && (in.pointerDown || in.pointerUp)) break;
        pointer_ = e.pixels;
        pointerMoved_ = true;
        if (e.action == PointerAction::Down && !held_) in.pointerDown = true, held_ = true;
        if (e.action == PointerAction::Up && held_) in.pointerUp = true, held_ = false;
        pointerQueue_.pop_front();
    }
    in.pointer = Box().ToCanvas(pointer_);
    in.pointerHeld = held_;
    in.keysDown = std::move(keys_);
    keys_.clear();
    return in;
}

bool FrontendCore::ReleaseWaiting() const {
    // While the pointer is held a press is none, so the first release queued is the held press's.
    return held_ && std::any_of(pointerQueue_.begin(), pointerQueue_.end(),
                                [](const PointerEvent& e) { return e.action == PointerAction::Up; });
}

FrontendCore::FrameResult FrontendCore::Frame(App& app, DesktopHost* host, double now) {
    FrameResult r;
    canvas_ = app.Config().canvas;
    // A frame that takes input, or that a due moment asked for, is not a quiet one.
    const bool quiet = pointerQueue_.empty() && keys_.empty() && now < wakeAt_;
    // The frame a rest was planned to end in, with nothing else to take.
    const bool planned = Resting() && pointerQueue_.empty() && keys_.empty() && now >= wakeAt_;
    const bool pausedBefore = pause && pause->Shown();
    float dt = pacer_.Begin(now);
    while (true) {
        InputFrame in = NextInput();
        // The pause panel holds the whole app: no step, so game time stands still.
        if (pause && pause->Take(in, pause->Allows(app.SceneNumber()) && !(host && host->Modal()))) {
            if (host) host->Update(dt);
            // The time up to the panel's coming was the game's: the next step
            // has it (a rest may have made it long); the time it showed is not.
            if (!pausedBefore) owedToApp_ += dt;
            r.back = pause->BackRequested();
            break;
        }
        if (host) in = host->Filter(in);
        if (beforeStep) in = beforeStep(app, in);
        app.Step(beforeStep ? float(FramePacer::kFrameSeconds) : dt + owedToApp_, in);
        owedToApp_ = 0;
        ++r.steps;
        changedSinceDraw_ = changedSinceDraw_ || app.DrawListChanged();
        if (host) host->Update(dt);
        r.quit = app.QuitRequested() || (host && host->QuitRequested());
        if (r.quit) return r;
        // A press and its release that came together: the release is stepped
        // now, so what the click does is in this frame's picture. (Held with
        // a release queued can only follow the step that handed the press.)
        // Only a press's own release follows it at once; a second press
        // waits for the next frame, so every press still has a step of its own.
        if (r.steps > 1 || !ReleaseWaiting()) break;
        dt = 0;
    }
    r.draw = NeedsDraw(app, host);
    quietFrames_ = quiet && !r.draw ? quietFrames_ + 1 : 0;
    PlanRest(app, host, now);
    // A planned frame that names the next moment (a typed line's next
    // character, the ad's next second) rests again at once: that moment's
    // frame steps every update anew, so one that lags a step behind shows
    // then. Only a frame with nothing due after it settles on the beat.
    if (planned && wakeAt_ > now && wakeAt_ < FramePacer::kForever) quietFrames_ = kSettleFrames;
    return r;
}

void FrontendCore::PlanRest(const App& app, const DesktopHost* host, double now) {
    // A recording steps every frame, as its replay does.
    if (beforeStep || forceRedraw) {
        wakeAt_ = -FramePacer::kForever;
        return;
    }
    double at = FramePacer::kForever;
    // Behind the pause panel the app's time stands still: only the host's runs.
    if (!(pause && pause->Shown())) {
        const double due = app.NextDue();
        const ClockState& clock = app.State().clock.part;
        if (due == Due::kNextFrame || due <= clock.timeExact) {
            at = -FramePacer::kForever;
        } else if (due != Due::kOnInput && clock.scale > 0) {
            // Game time runs at `scale` times real time from this frame on.
            at = now + (due - clock.timeExact) / double(clock.scale);
        }
    }
    if (host) at = std::min(at, now + host->NextChange());
    wakeAt_ = at;
    if (at > -FramePacer::kForever) pacer_.RestUntil(at);
}

bool FrontendCore::ActionWaiting() const {
    return !keys_.empty() || std::any_of(pointerQueue_.begin(), pointerQueue_.end(),
                                         [](const PointerEvent& e) { return e.action != PointerAction::Move; });
}

bool FrontendCore::Resting() const {
    return !beforeStep && !forceRedraw && !dirty_ && pointerQueue_.empty() && keys_.empty() &&
           quietFrames_ >= kSettleFrames && wakeAt_ > -FramePacer::kForever && !HostMessages::Waiting();
}

double FrontendCore::Left(double now) const {
    if (beforeStep) return pacer_.Left(now);
    // What a press, a release or a key does is shown without waiting for the beat.
    if (ActionWaiting()) return 0;
    if (!Resting()) return pacer_.Left(now);
    return wakeAt_ - now;
}

bool FrontendCore::NeedsDraw(const App& app, const DesktopHost* host) const {
    return forceRedraw || dirty_ || changedSinceDraw_ || app.DrawListChanged() ||
           !(Overlay(host, pause) == lastOverlay_);
}

std::vector<DrawItem> FrontendCore::Overlay(const DesktopHost* host, const PausePanel* pause) {
    std::vector<DrawItem> out = host ? host->Overlay() : std::vector<DrawItem>{};
    if (pause) {
        const std::vector<DrawItem> panel = pause->Overlay();
        out.insert(out.end(), panel.begin(), panel.end());
    }
    return out;
}

void FrontendCore::Drawn(std::vector<DrawItem> overlay) {
    lastOverlay_ = std::move(overlay);
    dirty_ = false;
    changedSinceDraw_ = false;
}

}  // namespace eng
