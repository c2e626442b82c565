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

#include "FrontendEvents.h"

namespace eng {
namespace {

using namespace eng::frontendtest;
using frontendtest::Event;  // not the click handlers of Widgets.h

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

}  // namespace
}  // namespace eng
