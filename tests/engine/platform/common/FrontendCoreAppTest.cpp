#include "engine/platform/common/FrontendCore.h"

#include <algorithm>
#include <cmath>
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

#include "FrontendEvents.h"

// The front-end core over a running app: steps, drawing, the host and the
// pause panel, and when the next frame is due.

namespace eng {
namespace {

using namespace eng::frontendtest;
using frontendtest::Event;  // not the click handlers of Widgets.h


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

// Resting between the moments named, the window's loop runs one frame at
// each, on time: a typed character is one wake-up, not one and its settling
// frames. Only after the last moment, with nothing due, do the frames settle
// on the beat before the rest until input.
TEST_F(FrontendCoreApp, ARestEndsInOneFrameAtEachMomentNamed) {
    constexpr double kBeat = FramePacer::kFrameSeconds;
    struct Case {
        const char* name;
        std::function<void(FrontendCoreApp&, DesktopHost&)> start;  // in a step's place
        std::vector<double> frames;                                // when the loop runs one, from the start
    } cases[] = {
        {"a line typed a character a tenth",
         [](FrontendCoreApp& t, DesktopHost&) {
             t.recorder->StartSequence(Type(t.app->FindByName("Card")->Add<Text>(), "abcd", 0.1f));
         },
         // The start's settling, b, c, d, the routine's end, then its settling.
         {2 * kBeat, 3 * kBeat, 0.1, 0.2, 0.3, 0.4, 0.4 + kBeat, 0.4 + 2 * kBeat}},
        // Its start draws nothing new: no settling then.
        {"a wait of 1.5 s", [](FrontendCoreApp& t, DesktopHost&) { t.recorder->StartSequence(WaitThenNote(1.5f, &t.ended)); },
         {1.5, 1.5 + kBeat, 1.5 + 2 * kBeat}},
        {"the host's ad counting down its seconds, with a wait between",
         [](FrontendCoreApp& t, DesktopHost& host) {
             host.Call("ShowPropAD");
             t.recorder->StartSequence(WaitThenNote(1.5f, &t.ended));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        DesktopHost host;
        Settle(&host);
        ASSERT_TRUE(core.Resting());
        c.start(*this, host);
        const double start = now;
        // A step that changed what is drawn settles.
        Frame({}, &host);
        core.Drawn(FrontendCore::Overlay(&host, core.pause));
        std::vector<double> frames;
        while (frames.size() < 50) {
            const double left = core.Left(now);
            if (left == FramePacer::kForever || now + left > start + 2.5) break;
            now += std::max(left, 0.0);
            if (core.Frame(*app, &host, now).draw) core.Drawn(FrontendCore::Overlay(&host, core.pause));
            frames.push_back(now - start);
        }
        if (c.frames.empty()) {
            // Past the start's settling (the ad shows), the ad's seconds and
            // the wait's end each bring one frame, none followed on the beat.
            ASSERT_GT(frames.size(), 4u);
            int seconds = 0;
            for (size_t i = 2; i < frames.size(); ++i) {
                EXPECT_GT(frames[i] - frames[i - 1], 2 * kBeat) << "frame " << i << " at " << frames[i];
                seconds += std::abs(frames[i] - std::round(frames[i])) < 1e-3;
            }
            EXPECT_GE(seconds, 2) << "the ad's count at 1 s and 2 s";
            continue;
        }
        ASSERT_EQ(frames.size(), c.frames.size());
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], c.frames[i], 1e-3) << "frame " << i;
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
