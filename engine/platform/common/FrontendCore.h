#pragma once
// The front end's core: the part of every window front end (the desktop's
// SDL window, the browser page) that is the same whatever the platform. It
// makes one pointer of the mouse and the fingers, takes window points to
// canvas pixels through the high-density scale and the letterbox, hands the
// app one press or release a step, keeps the frames' beat and the rests
// between them, holds the pause panel and the host stand-in's filter, and
// says when a frame must be drawn.
//
// It depends on the engine alone: the App (its Step, last draw list, NextDue,
// config, quit), the input types, HostMessages (whether a host's callback
// waits), and the stand-in host and pause panel of engine/platform/common.
// No platform library, no clock of its own: time is what the caller hands in.
//
// What a new front end must supply:
// - its events as they arrive, in window points: Mouse, Finger, KeyDown; the
//   surface's size in points and pixels (SetSurface) whenever it changes,
//   with Invalidate when the picture was lost (resized, exposed);
// - a steady clock in seconds (`now`), and whoever calls Frame: a loop that
//   sleeps until Left() says, or the platform's own frame callback, which
//   steps nothing while Resting() and nothing is due; HostMessages::SetWake,
//   where a host's callback from another thread must end a sleep;
// - drawing: App::LastDrawList() then Overlay(host, pause), fitted by Box(),
//   placed and laid out by the shared PictureRules, NineSlice and
//   TextLayout, rasterised and blitted its own way, then Drawn(overlay).
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

#include "engine/app/App.h"
#include "engine/base/Input.h"
#include "engine/platform/common/DesktopHost.h"
#include "engine/platform/common/Letterbox.h"
#include "engine/platform/common/PausePanel.h"
#include "engine/render/DrawList.h"

namespace eng {

// The beat of a front end's frames: one frame every kFrameSeconds of real
// time while anything runs, each stepping the app by the real time since the
// last one, capped; and the rests between, when the front end steps nothing
// until input or a moment the app or the host named.
class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // A longer gap (a stall, a dragged window) steps the app by this much.
    static constexpr double kMaxStep = 0.1;

    // Start the beat at `now` (seconds on any steady clock): the first frame is due at once.
    void Restart(double now) {
        last_ = next_ = now;
        restUntil_ = -kForever;
    }
    // Seconds until the next frame of the beat is due; 0 or less when it is due.
    double Left(double now) const { return next_ - now; }
    // Nothing is due before `until` (kForever: nothing until input), so the
    // next frame's step may count all the time up to it: a wait still ends
    // on time after a rest. Only what goes past it is capped, as a stall.
    void RestUntil(double until) { restUntil_ = until; }
    // A frame begins at `now`: its step (the real time since the last frame,
    // capped at kMaxStep past the rest it ends, if any). On the beat the next
    // frame follows a beat later; a frame off it (a press stepped at once,
    // the end of a rest, a long stall) starts the beat anew from now.
    float Begin(double now);
    // When the last frame began.
    double Last() const { return last_; }

    static constexpr double kForever = std::numeric_limits<double>::infinity();

private:
    double last_ = 0, next_ = 0;
    double restUntil_ = -kForever;
};

// How a pointer event moved the pointer.
enum class PointerAction { Move, Down, Up };

// The rules every front end shares, free of any platform library: mouse and
// touch into one pointer (the left button and the first finger down; touch's
// mouse echo ignored), window points to canvas pixels through the high-density
// scale and the letterbox, at most one press or release per step (a press and
// its release that came in one batch are two steps of one frame), the host
// stand-in's filter and overlay, and whether a frame must be drawn.
//
// A front end feeds it its events as they arrive and calls Frame() once per
// frame (a loop around it on the desktop, the page's animation frame in a
// browser); it draws when the result says so and then calls Drawn(). Left()
// says when the next frame is due: at once for a press, a release or a key;
// on the beat while anything runs; and once the app and the host say
// nothing moves (App::NextDue, DesktopHost::NextChange) and a few frames
// have changed nothing, only at the earliest moment they named, or at the
// next input. Resting() says the last of these.
//
// Thread: every call on one thread, the front end's (the core holds no lock);
// only HostMessages::Send, which it reads, may come from any other.
class FrontendCore {
public:
    // The drawing surface: its size in the window system's points (what
    // pointer positions come in) and in pixels (what is drawn; more than the
    // points on a high-density screen).
    void SetSurface(Vec2 points, Vec2 pixels);
    // The canvas size (the app's config has it; Frame() takes it from the app).
    // Until told, the size an app's config has unless it says otherwise.
    void SetCanvas(Vec2 canvas) { canvas_ = canvas; }
    // Surface pixels at its edges the canvas keeps clear of (a phone's notch):
    // the letterbox fits inside them.
    void SetSafeArea(Insets pixels) { safe_ = pixels; }
    // The canvas fitted into the surface's pixels.
    Letterbox Box() const;
    // A point of the window as a pixel of the surface.
    Vec2 ToPixels(Vec2 points) const;

    // The mouse, in window points; only the left button is passed in as Down
    // and Up. `echoOfTouch`: the platform made this event up from a touch,
    // which comes on its own as well, so it is ignored.
    void Mouse(PointerAction action, Vec2 points, bool echoOfTouch = false);
    // A finger, in window points. The first finger down is the pointer until
    // it lifts; other fingers are ignored.
    void Finger(PointerAction action, int64_t finger, Vec2 points);
    // A key went down (repeats are the platform's to drop).
    //
    // Mouse, Finger and KeyDown queue the event and return: call them as the
    // platform delivers, between frames; the next Frame hands them over.
    void KeyDown(Key key) { keys_.push_back(key); }
    // Forget the input waiting (a paused window, a scripted run's own input).
    void DropInput();
    // The next frame must be drawn (resized, exposed, fullscreen toggled).
    void Invalidate() { dirty_ = true; }

    // One step's input: queued pointer events up to the second press or
    // release, and the keys that went down.
    InputFrame NextInput();
    // The pointer is held and its release is already queued.
    bool ReleaseWaiting() const;

    struct FrameResult {
        int steps = 0;      // app steps run (2 when a press and its release came together)
        bool draw = false;  // draw and present, then call Drawn()
        bool quit = false;  // the app or the host's prompt asked to leave
        bool back = false;  // the pause panel's "back to the start": the program begins a new run
    };
    // One frame at `now` (seconds, the pacer's clock): steps the app with the
    // pacer's step and the next input (filtered by `host` when there is one),
    // lets the host's real time pass, and when that step handed over a press
    // whose release is already queued, steps once more at once with the
    // release (no time passes in it). The canvas is taken from the app.
    // While `pause` shows (Escape on a screen it allows, no host prompt up)
    // the app is not stepped at all: game time stands still.
    //
    // `app` and `host` (may be null) are the caller's and are used only
    // within the call; the core keeps neither. `now` never goes back. Call it
    // when Left(now) says the frame is due (sooner only steps sooner); after
    // `quit` or `back`, no more for this app.
    FrameResult Frame(App& app, DesktopHost* host, double now);
    // Whether the screen needs drawing: the app's draw list changed in a step
    // not drawn yet, the host's overlay changed, the surface was invalidated.
    bool NeedsDraw(const App& app, const DesktopHost* host) const;
    // What goes over the canvas: the host's overlay, then the pause panel's.
    static std::vector<DrawItem> Overlay(const DesktopHost* host, const PausePanel* pause = nullptr);
    // The front end drew the app's last draw list with `overlay` over it.
    //
    // Call it once the picture is drawn (presented or not), with the overlay
    // that was drawn (the core keeps its copy to compare); until then every
    // Frame says to draw again.
    void Drawn(std::vector<DrawItem> overlay);

    // Seconds from `now` until the next frame is due; 0 or less: now;
    // infinity: until input. While recording, always the beat's.
    double Left(double now) const;
    // Nothing runs: the front end may step nothing until Left() says.
    bool Resting() const;
    // Frames that change nothing (no input, nothing drawn, nothing due)
    // before a rest: what a step changes may show in an update of the next.
    static constexpr int kSettleFrames = 2;

    FramePacer& Pacer() { return pacer_; }
    // Draw every frame, as a naive game loop would (benchmarks only).
    bool forceRedraw = false;
    // The program's pause panel, for the run being played; empty: Escape is the game's.
    // Not owned: the program keeps it alive while it is set, and clears or
    // replaces it with the run.
    PausePanel* pause = nullptr;
    // Recording a session: each step's input goes through this right before
    // the step (it may change it), and every step is a fixed kFrameSeconds,
    // so that a replay steps the very same frames. Called inside Frame, on
    // its thread, right before each App::Step.
    std::function<InputFrame(const App& app, const InputFrame& in)> beforeStep;

private:
    struct PointerEvent {
        PointerAction action;
        Vec2 pixels;  // surface pixels
    };
    void Push(PointerAction action, Vec2 points);
    // A press, a release or a key waiting: the next frame is due at once.
    bool ActionWaiting() const;
    // After a frame at `now`: when the app and the host next need one.
    void PlanRest(const App& app, const DesktopHost* host, double now);

    FramePacer pacer_;
    Vec2 canvas_ = AppConfig{}.canvas;
    Vec2 points_{540, 960}, pixels_{540, 960};
    Insets safe_;
    std::deque<PointerEvent> pointerQueue_;
    std::vector<Key> keys_;
    Vec2 pointer_{270, 480};  // surface pixels
    bool pointerMoved_ = false;
    bool held_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
    bool dirty_ = true;
    bool changedSinceDraw_ = false;
    std::vector<DrawItem> lastOverlay_;
    // When the app or the host next has something due (the pacer's clock);
    // -kForever: every frame (the beat), kForever: nothing until input.
    double wakeAt_ = -FramePacer::kForever;
    int quietFrames_ = 0;
    float owedToApp_ = 0;  // real time of the frame that brought the pause panel
};

}  // namespace eng
