// What one app run leaves behind never reaches the next: each run plays on a
// run state of its own.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/SceneError.h"
#include "engine/host/Host.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Filled by the Ping host method, so an entry here means a host message reached a Callee, such as
// "ping:old" for the argument "old".
std::vector<std::string> calls;

class Callee : public Component {
public:
    void Setup() override {
        RegisterHostMethod("Ping", [](const std::string& arg) { calls.push_back("ping:" + arg); });
    }
};

// What a component sees when it is set up in a run's first scene.
struct FirstSight {
    // The starting values are ones a fresh run does not show, such as a scale of -1 where 1 is
    // expected, so a Looker that never ran cannot pass for one that did.
    float scale = -1, time = -1;
    long long frame = -1;
    bool held = true;
    Vec2 pointer{-1, -1};
    size_t logLines = 99;
};
FirstSight seen;

class Looker : public Component {
public:
    void Setup() override {
        // Copied during Setup, before the test has stepped the new run, so whatever an earlier run
        // left behind would show up here.
        seen = {Clock::scale, Clock::time, Clock::frame, Input::Held(), Input::Pointer(), Log::Lines().size()};
    }
};

class RunStateTest : public EngineTest {
protected:
    void SetUp() override {
        calls.clear();
        seen = {};
        Registry::Register<Callee>("RunStateTest.Callee");
        Registry::Register<Looker>("RunStateTest.Looker");
    }
    // The scene of every run: a host-callable "Target" and a looker.
    static std::vector<std::string> Scene() {
        return {R"({"objects": [{"name": "Target", "components": [{"type": "RunStateTest.Callee"}]},
                               {"name": "Eyes", "components": [{"type": "RunStateTest.Looker"}]}]})"};
    }
    void Relaunch() {
        // The old app must be gone before Boot makes another, because a second App throws while
        // one is running. Its folder goes next; before the first Boot dir is empty and there is
        // nothing to remove, and the error code keeps a failed removal from throwing.
        app.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        Boot(Scene());
    }
};

struct Case {
    const char* what;
    std::function<void(EngineTest&)> leave;  // done in the first run, which then ends
};

TEST_F(RunStateTest, ANewRunSeesNothingOfTheLastOne) {
    const std::vector<Case> cases = {
        {"the clock stopped and run on",
         [](EngineTest& t) {
             t.Steps(5);
             Clock::scale = 0;
             t.Steps(3);
         }},
        {"the pointer held down",
         [](EngineTest& t) {
             InputFrame in;
             in.pointer = {300, 400};
             in.pointerDown = in.pointerHeld = true;
             t.Step(in);
         }},
        {"a log line", [](EngineTest&) { Log::Write("left over"); }},
        {"a host message still queued", [](EngineTest&) { HostMessages::Send("Target", "Ping", "old"); }},
        {"random draws", [](EngineTest&) {
             for (int i = 0; i < 5; ++i) Random::Next();
         }},
    };
    Boot(Scene());
    // The first run of this test is the measure for all later ones. The two asserts below make
    // sure it was really taken by a Looker and is not the struct's starting values.
    const FirstSight fresh = seen;
    std::vector<uint32_t> freshDraws;
    for (int i = 0; i < 4; ++i) freshDraws.push_back(Random::Next());
    ASSERT_EQ(fresh.scale, 1.0f);
    ASSERT_EQ(fresh.frame, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets two launches: one to start clean and be spoiled by leave, and a second
        // whose first scene is then compared with fresh.
        Relaunch();
        c.leave(*this);
        Relaunch();
        EXPECT_EQ(seen.scale, fresh.scale);
        EXPECT_EQ(seen.time, fresh.time);
        EXPECT_EQ(seen.frame, fresh.frame);
        EXPECT_EQ(seen.held, fresh.held);
        EXPECT_EQ(seen.pointer.x, fresh.pointer.x);
        EXPECT_EQ(seen.pointer.y, fresh.pointer.y);
        EXPECT_EQ(seen.logLines, fresh.logLines);
        std::vector<uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(Random::Next());
        EXPECT_EQ(draws, freshDraws) << "the same seed draws the same numbers in every run";
        // Emptied after the relaunch, so that only pings delivered by the new run's first step
        // count. A message left in the queue by the run before would arrive in that step.
        calls.clear();
        Step();
        // The message after the check is built only when the check fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(calls.empty()) << calls.front();
        // One step must add exactly one frame. A scale left at 0 would give 0, and a clock run on
        // from five earlier frames would give about six.
        EXPECT_NEAR(Clock::time, kFrame, 1e-6) << "game time runs from 0 at normal speed";
    }
}

TEST_F(RunStateTest, TheHostOfOneRunGetsNoRequestOfTheNext) {
    // Held here as well as in the config, so the recorded requests can still be read after the
    // first app is gone.
    auto first = std::make_shared<RecordingHost>();
    {
        // The block ends the first run before the next App is built. That one is given no host, so
        // "Theirs" must not find its way to the recorder.
        AppConfig config;
        config.host = first;
        App run(std::move(config));
        Host::Call("Mine");
    }
    App next(AppConfig{});
    Host::Call("Theirs");
    EXPECT_EQ(first->requests, std::vector<std::string>{"Mine"});
}

TEST_F(RunStateTest, ResourcesComeFromTheRunsOwnAssets) {
    Boot(Scene());
    std::filesystem::create_directories(dir / "resources");
    // The name "Note" is looked up as resources/Note.txt under the run's own folder.
    Write("resources/Note.txt", "first run's note");
    EXPECT_EQ(Resources::LoadText("Note"), "first run's note");
    app.reset();
    // This app has no assets configured, so text found by the run before must not be served from
    // memory.
    App bare(AppConfig{});
    EXPECT_THROW(Resources::LoadText("Note"), SceneError);
}

TEST_F(RunStateTest, WhatIsDoneBetweenRunsStaysOutOfThem) {
    Relaunch();
    // From here to the Relaunch no app is alive, so the scale, the log line and the message belong
    // to no run and must not show in the next.
    app.reset();
    Clock::scale = 0;
    Log::Write("between runs");
    HostMessages::Send("Target", "Ping", "between");
    Relaunch();
    EXPECT_EQ(seen.scale, 1.0f);
    EXPECT_EQ(seen.logLines, 0u);
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Log::Has("between runs"));
}

// A program's own long-lived statics, kept as a part of the run.
struct Tally {
    int count = 0;
};
// Reads and writes like an int, but goes to the count of whichever Tally is bound to the current
// run.
RunField<Tally, int, &Tally::count> tally;

// What the counter saw of the tally as its run ended.
struct AtTeardown {
    bool bound = false;
    int count = -1;
} atTeardown;

// Counts once more as its run ends.
class Counter : public Component {
public:
    void OnDestroy() override {
        // Takes the 5 set by the test to 6, which shows the tally can still be written while the
        // objects are being destroyed.
        ++tally;
        atTeardown = {RunPart<Tally>::Bound(), tally};
    }
};

TEST_F(RunStateTest, AProgramsOwnPartIsFreshInEveryRunAndOutlivesItsObjects) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        atTeardown = {};
        AppConfig config;
        // Called for each app, so every run gets a new Holder with its count at 0; the second pass
        // would otherwise start at 6.
        config.makeRunParts = [] { return std::make_shared<RunPart<Tally>::Holder>(); };
        {
            // The inner block destroys the app before the checks, which read what OnDestroy wrote
            // into atTeardown.
            App app(std::move(config));
            EXPECT_EQ(tally, 0) << "nothing of the last run's tally";
            app.CreateObject("Counter")->Add<Counter>();
            tally = 5;
        }
        EXPECT_TRUE(atTeardown.bound) << "the objects go before the program's parts";
        EXPECT_EQ(atTeardown.count, 6);
        EXPECT_FALSE(RunPart<Tally>::Bound());
    }
}

TEST_F(RunStateTest, ASecondAppLeavesTheRunningOneAsItWas) {
    Boot(Scene());
    Clock::scale = 0.5f;
    Log::Write("mine");
    // The failed App must neither replace nor reset the run state already in place: the scale, the
    // log line and the delivery of host messages are each checked afterwards.
    EXPECT_THROW({ App second{AppConfig{}}; }, std::logic_error);
    EXPECT_EQ(Clock::scale, 0.5f);
    EXPECT_TRUE(Log::Has("mine"));
    HostMessages::Send("Target", "Ping", "still");
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"ping:still"});
}

}  // namespace
