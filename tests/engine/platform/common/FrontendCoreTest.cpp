#include "engine/platform/common/FrontendCore.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/RunState.h"
#include "engine/base/Clock.h"
#include "engine/core/Component.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/EngineFixture.h"

namespace eng {
namespace {

// One event as a platform hands it over, in window points.
struct Event {
    enum Source { Mouse, Echo, Finger, Key } source;
    PointerAction action = PointerAction::Move;
    Vec2 at;
    int64_t finger = 0;
    eng::Key key = eng::Key::Other;
};
Event MouseAt(PointerAction a, Vec2 at) { return {Event::Mouse, a, at}; }
Event EchoAt(PointerAction a, Vec2 at) { return {Event::Echo, a, at}; }
Event FingerAt(int64_t id, PointerAction a, Vec2 at) { return {Event::Finger, a, at, id}; }
Event KeyDown(eng::Key k) { return {Event::Key, PointerAction::Move, {}, 0, k}; }
constexpr auto kDown = PointerAction::Down;
constexpr auto kUp = PointerAction::Up;
constexpr auto kMove = PointerAction::Move;

void Feed(FrontendCore& core, const std::vector<Event>& events) {
    for (const Event& e : events) {
        switch (e.source) {
            case Event::Mouse: core.Mouse(e.action, e.at); break;
            case Event::Echo: core.Mouse(e.action, e.at, true); break;
            case Event::Finger: core.Finger(e.action, e.finger, e.at); break;
            case Event::Key: core.KeyDown(e.key); break;
        }
    }
}

// What one step handed to the engine.
struct StepInput {
    bool down = false, up = false, held = false;
    Vec2 pointer;  // canvas pixels
    std::vector<eng::Key> keys;
    bool operator==(const StepInput&) const = default;
};
std::ostream& operator<<(std::ostream& o, const StepInput& s) {
    o << (s.down ? "down " : "") << (s.up ? "up " : "") << (s.held ? "held " : "") << "at " << s.pointer.x << ","
      << s.pointer.y << " keys " << s.keys.size();
    return o;
}
StepInput Read(const InputFrame& in) { return {in.pointerDown, in.pointerUp, in.pointerHeld, in.pointer, in.keysDown}; }
// A step's input: pressed, released, held, where (canvas pixels), keys.
StepInput S(bool down, bool up, bool held, Vec2 at, std::vector<eng::Key> keys = {}) {
    return {down, up, held, at, std::move(keys)};
}

// Every event sequence below arrives in one batch, before a step, in a
// 540 x 960 window unless the case says otherwise; the steps that follow take
// it apart as the engine must see it.
TEST(FrontendCore, EventBatchesBecomeTheEnginesInputStepByStep) {
    struct Case {
        const char* name;
        std::vector<Event> batch;
        std::vector<StepInput> steps;
        Vec2 points{540, 960}, pixels{540, 960};
    } cases[] = {
        {"a click: down, then up in the next step",
         {MouseAt(kDown, {100, 200}), MouseAt(kUp, {100, 200})},
         {S(true, false, true, {200, 400}), S(false, true, false, {200, 400}), S(false, false, false, {200, 400})}},
        {"a step takes the moves up to the next press or release",
         {MouseAt(kMove, {10, 10}), MouseAt(kMove, {20, 20}), MouseAt(kDown, {30, 30}), MouseAt(kMove, {40, 40}),
          MouseAt(kUp, {50, 50})},
         {S(true, false, true, {80, 80}), S(false, true, false, {100, 100})}},
        {"two clicks: one press or release per step",
         {MouseAt(kDown, {1, 1}), MouseAt(kUp, {1, 1}), MouseAt(kDown, {2, 2}), MouseAt(kUp, {2, 2})},
         {S(true, false, true, {2, 2}), S(false, true, false, {2, 2}), S(true, false, true, {4, 4}), S(false, true, false, {4, 4})}},
        {"a release without a press is none",
         {MouseAt(kUp, {5, 5})},
         {S(false, false, false, {10, 10})}},
        {"a second press while held is none",
         {MouseAt(kDown, {5, 5}), FingerAt(1, kDown, {6, 6}), MouseAt(kUp, {5, 5})},
         {S(true, false, true, {10, 10}), S(false, true, false, {10, 10})}},
        {"the first finger down is the pointer; another finger is ignored",
         {FingerAt(7, kDown, {100, 100}), FingerAt(8, kDown, {300, 300}), FingerAt(8, kMove, {310, 310}),
          FingerAt(8, kUp, {310, 310}), FingerAt(7, kMove, {110, 110}), FingerAt(7, kUp, {110, 110})},
         {S(true, false, true, {220, 220}), S(false, true, false, {220, 220}), S(false, false, false, {220, 220})}},
        {"once the first finger lifts, the next finger down takes over",
         {FingerAt(7, kDown, {100, 100}), FingerAt(7, kUp, {100, 100}), FingerAt(9, kDown, {50, 60}), FingerAt(9, kUp, {50, 60})},
         {S(true, false, true, {200, 200}), S(false, true, false, {200, 200}), S(true, false, true, {100, 120}),
          S(false, true, false, {100, 120})}},
        {"the mouse echo of a touch is ignored",
         {FingerAt(3, kDown, {100, 100}), EchoAt(kMove, {100, 100}), EchoAt(kDown, {100, 100}), FingerAt(3, kUp, {100, 100}),
          EchoAt(kUp, {100, 100})},
         {S(true, false, true, {200, 200}), S(false, true, false, {200, 200}), S(false, false, false, {200, 200})}},
        {"keys go with the next step, once",
         {KeyDown(eng::Key::Escape), MouseAt(kDown, {1, 1}), KeyDown(eng::Key::A), MouseAt(kUp, {1, 1})},
         {S(true, false, true, {2, 2}, {eng::Key::Escape, eng::Key::A}), S(false, true, false, {2, 2})}},
        {"high density: twice the pixels of the points",
         {MouseAt(kDown, {270, 480})},
         {S(true, false, true, {540, 960})},
         {540, 960}, {1080, 1920}},
        {"a wide window: the canvas between bars, a click in a bar lands off the canvas",
         {MouseAt(kDown, {230, 0}), MouseAt(kUp, {0, 480})},
         {S(true, false, true, {0, 0}), S(false, true, false, {-460, 960})},
         {1000, 960}, {1000, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontendCore core;
        core.SetSurface(c.points, c.pixels);
        Feed(core, c.batch);
        for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(Read(core.NextInput()), c.steps[i]) << "step " << i;
    }
}

TEST(FrontendCore, ThePointerRestsInTheMiddleUntilItMoves) {
    FrontendCore core;
    core.SetSurface({540, 960}, {1080, 1920});
    EXPECT_EQ(core.NextInput().pointer, (Vec2{540, 960}));
    core.Mouse(kMove, {10, 10});
    EXPECT_EQ(core.NextInput().pointer, (Vec2{20, 20}));
    // A resize does not move it back.
    core.SetSurface({1080, 1920}, {1080, 1920});
    EXPECT_EQ(core.NextInput().pointer, (Vec2{20, 20}));
}

TEST(FrontendCore, DroppedInputNeverReachesTheEngine) {
    FrontendCore core;
    Feed(core, {MouseAt(kDown, {1, 1}), KeyDown(eng::Key::Space)});
    core.DropInput();
    const InputFrame in = core.NextInput();
    EXPECT_FALSE(in.pointerDown);
    EXPECT_TRUE(in.keysDown.empty());
}

TEST(FramePacer, OneFrameASixtiethAndAStallRestartsTheBeat) {
    FramePacer p;
    p.Restart(10);
    EXPECT_LE(p.Left(10), 0);  // the first frame is due at once
    EXPECT_FLOAT_EQ(p.Begin(10), 0);
    EXPECT_NEAR(p.Left(10), FramePacer::kFrameSeconds, 1e-9);
    EXPECT_NEAR(p.Begin(10 + FramePacer::kFrameSeconds), FramePacer::kFrameSeconds, 1e-6);
    // Late by a little: the beat keeps its grid.
    const double late = 10 + 2.5 * FramePacer::kFrameSeconds;
    EXPECT_NEAR(p.Begin(late), 1.5 * FramePacer::kFrameSeconds, 1e-6);
    EXPECT_NEAR(p.Left(late), 0.5 * FramePacer::kFrameSeconds, 1e-6);
    // Stalled for seconds: one capped step, then the beat from now on, no burst to catch up.
    EXPECT_FLOAT_EQ(p.Begin(20), float(FramePacer::kMaxStep));
    EXPECT_NEAR(p.Left(20), FramePacer::kFrameSeconds, 1e-9);
    // A frame before its time (a press stepped at once): the beat starts from it.
    EXPECT_NEAR(p.Begin(20.005), 0.005, 1e-6);
    EXPECT_NEAR(p.Left(20.005), FramePacer::kFrameSeconds, 1e-9);
}

// A rest counts whole in the step that ends it, so a wait ends on time; only
// what goes past the rest's end is capped, as a stall; the allowance is for
// one step only.
TEST(FramePacer, TheStepAfterARestCountsTheRest) {
    FramePacer p;
    p.Restart(10);
    p.Begin(10);
    p.RestUntil(13);
    EXPECT_NEAR(p.Begin(12), 2, 1e-6);  // woken early by input
    p.RestUntil(15);
    EXPECT_NEAR(p.Begin(15.001), 3.001, 1e-5);  // woken at the moment named
    EXPECT_NEAR(p.Left(15.001), FramePacer::kFrameSeconds, 1e-9);
    p.RestUntil(16);
    EXPECT_NEAR(p.Begin(40), 0.999 + FramePacer::kMaxStep, 1e-5);  // overslept: capped past the rest's end
    EXPECT_FLOAT_EQ(p.Begin(45), float(FramePacer::kMaxStep));     // no rest named: a stall
    p.RestUntil(FramePacer::kForever);
    EXPECT_NEAR(p.Begin(3645), 3600, 1e-3);  // nothing was due: all of it is game time
}

// What each app step saw, as game code reads it.
struct Seen {
    bool pressed, released;
    float realDelta;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << (s.pressed ? "pressed " : "") << (s.released ? "released " : "") << "dt " << s.realDelta;
}
class InputRecorder : public Component {
public:
    void Update() override { seen.push_back({Input::PressedThisFrame(), Input::ReleasedThisFrame(), Clock::realDelta}); }
    double UpdateDue() const override { return Due::kOnInput; }
    std::vector<Seen> seen;
};
// An update that says when it is due, as the game's components do.
class SaysDue : public Component {
public:
    double due = Due::kOnInput;
    void Update() override {}
    double UpdateDue() const override { return due; }
};
// An update that says nothing: the front end cannot know it is idle.
class SaysNothing : public Component {
public:
    void Update() override {}
};
// Ends with the game time it ended at.
Sequence WaitThenNote(float seconds, double* endedAt) {
    co_await Wait(seconds);
    *endedAt = Clock::timeExact;
}
// Polls every frame, as a routine waiting for a flag does.
Sequence Poll() {
    while (true) co_await Wait(0);
}
// Types `line` into `text`, one character every `every` seconds.
Sequence Type(Text* text, std::string line, float every) {
    for (size_t i = 1; i <= line.size(); ++i) {
        text->text = line.substr(0, i);
        co_await Wait(every);
    }
}
// Hides itself on a press, as a picked-up food leaves its dish.
class HideOnPress : public Component, public PressTaker {
public:
    void OnPress(const PointerEvent&) override { object().SetShown(false); }
};

// A button at canvas (540, 1560), window point (270, 780) in a 540 x 960
// window, and a card that hides when pressed at canvas (540, 400).
const char* kScene = R"({"objects": [{"name": "Canvas", "rect": {"pos": [540, 960], "size": [1080, 1920]}, "children": [
  {"name": "Ok", "rect": {"pos": [0, 600], "size": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Card", "rect": {"pos": [0, -560], "size": [200, 200]}, "components": [{"type": "Image"}]}]}]})";
const Vec2 kOk{270, 780}, kCard{270, 200}, kNowhere{20, 20};

class FrontendCoreApp : public enginetest::EngineTest {
public:
    void SetUp() override {
        Boot({kScene});
        recorder = app->FindByName("Canvas")->Add<InputRecorder>();
        app->FindByName("Card")->Add<HideOnPress>();
        app->FindByName("Ok")->Get<Button>()->onClick.AddHandler([this] { ++clicks; });
        core.SetSurface({540, 960}, {540, 960});
        core.Pacer().Restart(now);
        Frame({});
        core.Drawn({});
        recorder->seen.clear();
    }
    // One frame a sixtieth after the last, with `batch` arrived since.
    FrontendCore::FrameResult Frame(const std::vector<Event>& batch, DesktopHost* host = nullptr) {
        Feed(core, batch);
        now += FramePacer::kFrameSeconds;
        return core.Frame(*app, host, now);
    }
    // The window's loop on a fake clock up to `until`: sleep until the core
    // says the next frame is due, then run it (and draw it). Frames run.
    int Loop(double until, DesktopHost* host = nullptr) {
        int frames = 0;
        while (frames < 100000) {
            const double left = core.Left(now);
            if (now + std::max(left, 0.0) > until) break;
            now += std::max(left, 0.0);
            if (core.Frame(*app, host, now).draw) core.Drawn(FrontendCore::Overlay(host, core.pause));
            ++frames;
        }
        now = until;
        return frames;
    }
    // Frames a sixtieth apart, drawn, until the core rests (at most `most`).
    void Settle(DesktopHost* host = nullptr, int most = 10) {
        for (int i = 0; i < most && !core.Resting(); ++i)
            if (Frame({}, host).draw) core.Drawn(FrontendCore::Overlay(host, core.pause));
    }
    // A fresh run and core, as SetUp makes them.
    void Again() {
        app.reset();
        core = FrontendCore{};
        now = 100;
        clicks = 0;
        ended = -1;
        SetUp();
    }
    template <class T> T* Add() { return app->FindByName("Canvas")->Add<T>(); }

    FrontendCore core;
    double now = 100;
    InputRecorder* recorder = nullptr;
    int clicks = 0;
    double ended = -1;  // when WaitThenNote ended (game time)
};

// A press and its release in one batch are two steps of one frame, so the
// click's effect is in that frame's picture; a second press still waits for
// a step (a frame) of its own.
TEST_F(FrontendCoreApp, APressAndItsReleaseTogetherAreTwoStepsOfOneFrame) {
    const float f = float(FramePacer::kFrameSeconds);
    const Seen press{true, false, f}, releaseAtOnce{false, true, 0}, release{false, true, f}, idle{false, false, f};
    struct FrameCase {
        std::vector<Event> batch;
        int steps;
        int clicksAfter;
    };
    struct Case {
        const char* name;
        std::vector<FrameCase> frames;
        std::vector<Seen> seen;
    } cases[] = {
        {"press and release together: the click lands in the first frame",
         {{{MouseAt(kDown, kOk), MouseAt(kUp, kOk)}, 2, 1}},
         {press, releaseAtOnce}},
        {"moves between them change nothing",
         {{{MouseAt(kDown, kOk), MouseAt(kMove, kOk + Vec2{3, 1}), MouseAt(kUp, kOk + Vec2{3, 1})}, 2, 1}},
         {press, releaseAtOnce}},
        {"a tap of the first finger the same",
         {{{FingerAt(4, kDown, kOk), FingerAt(4, kUp, kOk)}, 2, 1}},
         {press, releaseAtOnce}},
        {"two clicks in one batch: the second press waits for the next frame",
         {{{MouseAt(kDown, kOk), MouseAt(kUp, kOk), MouseAt(kDown, kOk), MouseAt(kUp, kOk)}, 2, 1}, {{}, 2, 2}, {{}, 1, 2}},
         {press, releaseAtOnce, press, releaseAtOnce, idle}},
        {"a press alone is one step; its release in a later batch another",
         {{{MouseAt(kDown, kOk)}, 1, 0}, {{}, 1, 0}, {{MouseAt(kUp, kOk)}, 1, 1}},
         {press, idle, release}},
        {"a release and the next press together: one step each, in two frames",
         {{{MouseAt(kDown, kNowhere)}, 1, 0}, {{MouseAt(kUp, kNowhere), MouseAt(kDown, kOk)}, 1, 0}, {{MouseAt(kUp, kOk)}, 2, 1}},
         {press, release, press, releaseAtOnce}},
        {"released off the button: two steps, no click",
         {{{MouseAt(kDown, kOk), MouseAt(kUp, kNowhere)}, 2, 0}},
         {press, releaseAtOnce}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->seen.clear();
        clicks = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const FrontendCore::FrameResult r = Frame(c.frames[i].batch);
            EXPECT_EQ(r.steps, c.frames[i].steps) << "frame " << i;
            EXPECT_EQ(clicks, c.frames[i].clicksAfter) << "frame " << i;
            EXPECT_FALSE(r.quit);
        }
        EXPECT_EQ(recorder->seen, c.seen);
    }
}

// A change made by the press step is drawn even when the release step after
// it changes nothing; a frame that changed nothing draws nothing.
TEST_F(FrontendCoreApp, DrawsWhenAnyStepOfTheFrameChangedThePicture) {
    EXPECT_FALSE(Frame({}).draw);
    const FrontendCore::FrameResult r = Frame({MouseAt(kDown, kCard), MouseAt(kUp, kCard)});
    EXPECT_EQ(r.steps, 2);
    EXPECT_FALSE(app->DrawListChanged());  // the release step alone changed nothing
    EXPECT_TRUE(r.draw);
    EXPECT_FALSE(app->FindByName("Card")->IsShownItself());
    core.Drawn({});
    EXPECT_FALSE(Frame({}).draw);
    // A change the front end did not draw yet is still to draw in the next frame.
    app->FindByName("Ok")->SetShown(false);
    EXPECT_TRUE(Frame({}).draw);
    EXPECT_TRUE(Frame({}).draw);
    core.Drawn({});
    core.Invalidate();
    EXPECT_TRUE(Frame({}).draw);
    core.Drawn({});
    core.forceRedraw = true;
    EXPECT_TRUE(Frame({}).draw);
}

// The host stand-in's prompt takes the press; its overlay is drawn when it changes.
TEST_F(FrontendCoreApp, TheHostFiltersTheInputAndItsOverlayIsDrawn) {
    DesktopHost host;
    EXPECT_FALSE(Frame({}, &host).draw);
    host.Call("GameExit");
    FrontendCore::FrameResult r = Frame({}, &host);
    EXPECT_TRUE(r.draw);
    core.Drawn(FrontendCore::Overlay(&host));
    EXPECT_FALSE(Frame({}, &host).draw);
    // A tap on the button behind the prompt does not reach it; "yes" ends the run.
    r = Frame({MouseAt(kDown, kOk), MouseAt(kUp, kOk)}, &host);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(r.quit);
    const Vec2 yes = DesktopHost::kYesCenter * 0.5f;
    r = Frame({MouseAt(kDown, yes), MouseAt(kUp, yes)}, &host);
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(r.steps, 1);
    EXPECT_EQ(clicks, 0);
}

// Escape holds the app behind the pause panel: no step however many frames
// pass, no click reaches the game, the panel is drawn; Escape again steps on.
// It does not open over the host's prompt, whose Escape is the prompt's.
TEST_F(FrontendCoreApp, ThePausePanelHoldsTheAppUntilEscapeAgain) {
    PausePanel pause({0});
    core.pause = &pause;
    const long long frame = app->State().clock.part.frame;
    FrontendCore::FrameResult r = Frame({KeyDown(Key::Escape)});
    EXPECT_EQ(r.steps, 0);
    EXPECT_TRUE(r.draw);
    core.Drawn(FrontendCore::Overlay(nullptr, &pause));
    for (int i = 0; i < 30; ++i) {
        r = Frame(i == 3 ? std::vector<Event>{MouseAt(kDown, kOk), MouseAt(kUp, kOk)} : std::vector<Event>{});
        EXPECT_EQ(r.steps, 0) << "frame " << i;
    }
    EXPECT_EQ(app->State().clock.part.frame, frame);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(recorder->seen.empty());
    r = Frame({KeyDown(Key::Escape)});
    EXPECT_EQ(r.steps, 0);
    EXPECT_TRUE(r.draw);  // the panel went
    r = Frame({});
    EXPECT_EQ(r.steps, 1);
    // The step after the pause has its own frame and the one that brought
    // the panel, which the game had not had; not the pause's length.
    ASSERT_EQ(recorder->seen.size(), 1u);
    EXPECT_FLOAT_EQ(recorder->seen[0].realDelta, float(2 * FramePacer::kFrameSeconds));

    // Back to the start: the frame ends the run without a step.
    r = Frame({KeyDown(Key::Escape)});
    r = Frame({MouseAt(kDown, PausePanel::kBackCenter * 0.5f), MouseAt(kUp, PausePanel::kBackCenter * 0.5f)});
    EXPECT_TRUE(r.back);
    EXPECT_EQ(r.steps, 0);
    EXPECT_TRUE(pause.TakeBackRequest());

    // With the host's prompt up, Escape answers the prompt.
    DesktopHost host;
    host.Call("GameExit");
    r = Frame({KeyDown(Key::Escape)}, &host);
    EXPECT_EQ(r.steps, 1);
    EXPECT_FALSE(pause.Shown());
    EXPECT_FALSE(host.Modal());
}

// When the window steps again once the frames have settled: never while
// nothing is due (until input), at the earliest moment the app or the host
// named, every frame (the beat) while anything runs or says nothing.
TEST_F(FrontendCoreApp, WhatRunsDecidesWhenTheNextFrameIsDue) {
    constexpr double kBeat = -1;  // the beat's next frame
    constexpr double kForever = FramePacer::kForever;
    struct Case {
        const char* name;
        std::function<void(FrontendCoreApp&, DesktopHost&)> set;
        double left;  // seconds from the settled frame, or kBeat
    } cases[] = {
        {"nothing runs: until input", [](FrontendCoreApp&, DesktopHost&) {}, kForever},
        {"a wait of 3 s: its end",
         [](FrontendCoreApp& t, DesktopHost&) { t.recorder->StartSequence(WaitThenNote(3, &t.ended)); }, 3},
        {"a routine that polls every frame: the beat",
         [](FrontendCoreApp& t, DesktopHost&) { t.recorder->StartSequence(Poll()); }, kBeat},
        {"an update due at a moment of game time: that moment",
         [](FrontendCoreApp& t, DesktopHost&) { t.Add<SaysDue>()->due = t.app->State().clock.part.timeExact + 2; }, 2},
        {"an update that runs on real time (a fade): the beat",
         [](FrontendCoreApp& t, DesktopHost&) { t.Add<SaysDue>()->due = Due::kNextFrame; }, kBeat},
        {"an update that says nothing: the beat", [](FrontendCoreApp& t, DesktopHost&) { t.Add<SaysNothing>(); }, kBeat},
        {"a disabled update that says nothing: until input",
         [](FrontendCoreApp& t, DesktopHost&) { t.Add<SaysNothing>()->SetEnabled(false); }, kForever},
        {"game time at half speed: a wait of 1 s takes 2 s",
         [](FrontendCoreApp& t, DesktopHost&) {
             t.app->State().clock.part.scale = 0.5f;
             t.recorder->StartSequence(WaitThenNote(1, &t.ended));
         },
         2},
        {"game time stopped: a wait never ends, until input",
         [](FrontendCoreApp& t, DesktopHost&) {
             t.app->State().clock.part.scale = 0;
             t.recorder->StartSequence(WaitThenNote(1, &t.ended));
         },
         kForever},
        {"the host's pretend ad: its count's next second", [](FrontendCoreApp&, DesktopHost& host) { host.Call("ShowPropAD"); }, 1},
        {"the host's notice: its end, before a later wait",
         [](FrontendCoreApp& t, DesktopHost& host) {
             host.Call("ShowShopAD");
             t.recorder->StartSequence(WaitThenNote(5, &t.ended));
         },
         DesktopHost::kNoticeSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        DesktopHost host;
        c.set(*this, host);
        Settle(&host);
        const double left = core.Left(now);
        if (c.left == kBeat) {
            EXPECT_FALSE(core.Resting());
            EXPECT_NEAR(left, FramePacer::kFrameSeconds, 1e-9);
        } else {
            EXPECT_TRUE(core.Resting());
            // The frames that settled took a little of it (the first of them took the change).
            if (c.left == kForever) {
                EXPECT_EQ(left, kForever);
            } else {
                EXPECT_NEAR(left, c.left, (FrontendCore::kSettleFrames + 1) * FramePacer::kFrameSeconds + 1e-6);
            }
        }
    }
}

// Resting waits for the frames to settle: a step that changed what is drawn,
// or took input, is followed by frames on the beat until kSettleFrames in a
// row changed nothing (an update may show only in the next step what a later
// one changed). What arrives then decides: a press, a release or a key steps
// at once, a move on the beat.
TEST_F(FrontendCoreApp, InputEndsARestAndAChangeDelaysTheNext) {
    Settle();
    ASSERT_TRUE(core.Resting());
    app->FindByName("Card")->SetShown(false);  // as a step would
    EXPECT_TRUE(Frame({}).draw);
    core.Drawn({});
    for (int i = 0; i < FrontendCore::kSettleFrames; ++i) {
        EXPECT_FALSE(core.Resting()) << i;
        EXPECT_FALSE(Frame({}).draw);
    }
    EXPECT_TRUE(core.Resting());
    EXPECT_EQ(core.Left(now), FramePacer::kForever);

    struct Case {
        const char* name;
        std::vector<Event> batch;
        bool atOnce;
    } cases[] = {
        {"a press", {MouseAt(kDown, kNowhere)}, true},
        {"a release", {MouseAt(kUp, kNowhere)}, true},
        {"a key", {KeyDown(Key::Space)}, true},
        {"a move", {MouseAt(kMove, kNowhere)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        ASSERT_TRUE(core.Resting());
        now = core.Pacer().Last() + 0.004;  // a moment after the last frame
        Feed(core, c.batch);
        EXPECT_FALSE(core.Resting());
        if (c.atOnce) {
            EXPECT_LE(core.Left(now), 0);
        } else {
            EXPECT_NEAR(core.Left(now), FramePacer::kFrameSeconds - 0.004, 1e-9);
        }
        // Even a press waits for the beat while a session is recorded.
        core.beforeStep = [](const App&, const InputFrame& in) { return in; };
        EXPECT_NEAR(core.Left(now), FramePacer::kFrameSeconds - 0.004, 1e-9);
        core.beforeStep = nullptr;
        core.DropInput();
    }
}

// A click in a long rest is stepped at once, with all the time since the last
// frame: game time went on meanwhile.
TEST_F(FrontendCoreApp, AClickAfterALongRestStepsAtOnceWithTheRealTime) {
    Settle();
    ASSERT_EQ(core.Left(now), FramePacer::kForever);
    const double before = app->State().clock.part.timeExact;
    recorder->seen.clear();
    now += 30;
    Feed(core, {MouseAt(kDown, kOk), MouseAt(kUp, kOk)});
    ASSERT_LE(core.Left(now), 0);
    const FrontendCore::FrameResult r = core.Frame(*app, nullptr, now);
    EXPECT_EQ(r.steps, 2);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_NEAR(recorder->seen[0].realDelta, 30, 1e-4);
    EXPECT_TRUE(recorder->seen[0].pressed);
    EXPECT_TRUE(recorder->seen[1].released);
    EXPECT_NEAR(app->State().clock.part.timeExact - before, 30, 1e-4);
}

// Across rests the window's loop runs few frames, and every wait still ends
// at its time: a wait of 3 s at 3 s, a typed line one character a tenth.
TEST_F(FrontendCoreApp, WaitsEndOnTimeAcrossRests) {
    Settle();
    // Started in a step, as a game's routine is.
    recorder->StartSequence(WaitThenNote(3, &ended));
    const double start = app->State().clock.part.timeExact;
    Frame({});
    const int frames = Loop(now + 10);
    EXPECT_NEAR(ended - start, 3, 1e-3);
    // The settling frames around the wait's end, not 600 of a beat.
    EXPECT_LE(frames, 3 * (FrontendCore::kSettleFrames + 1));
    // Game time went on meanwhile: the next frame's step counts it (the first frame's too).
    core.Frame(*app, nullptr, now);
    EXPECT_NEAR(app->State().clock.part.timeExact - start, 10 + FramePacer::kFrameSeconds, 1e-3);

    Text* text = app->FindByName("Card")->Add<Text>();
    std::vector<std::pair<double, std::string>> shown;
    const double typed = app->State().clock.part.timeExact;
    recorder->StartSequence(Type(text, "abcde", 0.1f));
    Frame({});
    core.Drawn({});
    shown.emplace_back(0, text->text);
    for (int i = 0; i < 2000 && now < 1000; ++i) {
        const double left = core.Left(now);
        if (left == FramePacer::kForever) break;
        now += std::max(left, 0.0);
        if (core.Frame(*app, nullptr, now).draw) {
            core.Drawn({});
            shown.emplace_back(app->State().clock.part.timeExact - typed, text->text);
        }
    }
    const std::vector<std::string> expected{"a", "ab", "abc", "abcd", "abcde"};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].second, expected[i]);
        // The first character is typed as the routine starts and drawn in the next frame.
        if (i > 0) {
            EXPECT_NEAR(shown[i].first, 0.1 * double(i), 1e-3) << shown[i].second;
        }
    }
}

// Behind the pause panel game time stands still: a wait pending does not
// wake the window, and once the panel goes it ends as long after as it had
// left when the panel came.
TEST_F(FrontendCoreApp, APausedWaitNeitherWakesTheWindowNorEndsEarly) {
    PausePanel pause({0});
    core.pause = &pause;
    recorder->StartSequence(WaitThenNote(3, &ended));
    const double start = app->State().clock.part.timeExact;
    Frame({});
    Loop(now + 1);
    Feed(core, {KeyDown(Key::Escape)});
    EXPECT_LE(core.Left(now), 0);
    Loop(now + 60);
    EXPECT_TRUE(pause.Shown());
    EXPECT_EQ(ended, -1);
    EXPECT_EQ(core.Left(now), FramePacer::kForever);
    Feed(core, {KeyDown(Key::Escape)});
    Loop(now + 1.9);
    EXPECT_EQ(ended, -1);
    Loop(now + 0.2);
    EXPECT_NEAR(ended - start, 3, 1e-3);
}

}  // namespace
}  // namespace eng
