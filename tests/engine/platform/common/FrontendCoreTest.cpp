#include "engine/platform/common/FrontendCore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/RunState.h"
#include "engine/base/Clock.h"
#include "engine/core/Component.h"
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
    // Stalled for seconds: one capped step, then frames from now on, no burst to catch up.
    EXPECT_FLOAT_EQ(p.Begin(20), float(FramePacer::kMaxStep));
    EXPECT_LE(p.Left(20), 0);
    p.Begin(20);
    EXPECT_NEAR(p.Left(20), FramePacer::kFrameSeconds, 1e-9);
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
    std::vector<Seen> seen;
};
// Hides itself on a press, as a picked-up food leaves its dish.
class HideOnPress : public Component, public PressTaker {
public:
    void OnPress(const PointerEvent&) override { object().SetActive(false); }
};

// A button at canvas (540, 1560), window point (270, 780) in a 540 x 960
// window, and a card that hides when pressed at canvas (540, 400).
const char* kScene = R"({"objects": [{"name": "Canvas", "rect": {"pos": [540, 960], "size": [1080, 1920]}, "children": [
  {"name": "Ok", "rect": {"pos": [0, 600], "size": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Card", "rect": {"pos": [0, -560], "size": [200, 200]}, "components": [{"type": "Image"}]}]}]})";
const Vec2 kOk{270, 780}, kCard{270, 200}, kNowhere{20, 20};

class FrontendCoreApp : public enginetest::EngineTest {
protected:
    void SetUp() override {
        Boot({kScene});
        recorder = app->FindByName("Canvas")->Add<InputRecorder>();
        app->FindByName("Card")->Add<HideOnPress>();
        app->FindByName("Ok")->Get<Button>()->onClick.AddListener([this] { ++clicks; });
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
    FrontendCore core;
    double now = 100;
    InputRecorder* recorder = nullptr;
    int clicks = 0;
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
    EXPECT_FALSE(app->FindByName("Card")->IsActiveSelf());
    core.Drawn({});
    EXPECT_FALSE(Frame({}).draw);
    // A change the front end did not draw yet is still to draw in the next frame.
    app->FindByName("Ok")->SetActive(false);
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
    // The step after the pause is one frame's, not the pause's length.
    ASSERT_EQ(recorder->seen.size(), 1u);
    EXPECT_FLOAT_EQ(recorder->seen[0].realDelta, float(FramePacer::kFrameSeconds));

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

}  // namespace
}  // namespace eng
