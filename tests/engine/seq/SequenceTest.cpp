/*
 * Runs coroutine scripts on a component and checks when they start, resume, end and are released.
 * Script's coroutines write to a log as they pass each point, and the tests step the app frame by
 * frame and compare that log with the expected order. StartSequence ties a run to the component it
 * is called on and returns a handle that can be awaited, stopped or asked whether it has ended.
 * Game time, the owner's life and the handles all decide whether a waiting script goes on.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Clock.h"
#include "engine/seq/Sequence.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {
// Steps of a script, written down as they run.
class Script : public Component {
public:
    std::vector<std::string> log;

    // Two waits make three log entries, so the log's size tells how far the script has come.
    Sequence Steps(float wait) {
        log.push_back("begin");
        co_await Wait(wait);
        log.push_back("after wait");
        co_await Wait(wait);
        log.push_back("end");
    }
    Sequence Inner() {
        log.push_back("inner begin");
        co_await Wait(0.5f);
        log.push_back("inner end");
    }
    // The co_return is what makes this a coroutine; it ends without ever waiting.
    Sequence InstantInner() {
        log.push_back("instant");
        co_return;
    }
    Sequence Outer() {
        log.push_back("outer begin");
        // Both inner runs belong to this same component. Inner is still waiting when awaited,
        // while InstantInner has already ended, so the second co_await must not hang on a finished
        // run.
        co_await StartSequence(Inner());
        log.push_back("outer after inner");
        co_await StartSequence(InstantInner());
        log.push_back("outer end");
    }
    Sequence Throws() {
        co_await Wait(0.1f);
        throw std::runtime_error("boom");
    }
    // The handle is taken by value, so it lives in the coroutine's frame and outlasts the caller's
    // copy.
    Sequence AwaitOther(SequenceHandle other) {
        co_await other;
        log.push_back("other ended");
    }
};

class SequenceTest : public EngineTest {
protected:
    void SetUp() override {
        Boot();
        // The name Holder is expected again in the log message of the exception test.
        script = app->CreateObject("Holder")->Add<Script>();
    }
    Script* script = nullptr;
};
}  // namespace

TEST_F(SequenceTest, RunsAtOnceToFirstWait) {
    script->StartSequence(script->Steps(1.0f));
    EXPECT_EQ(script->log, (std::vector<std::string>{"begin"}));
}

// The script is started from inside an Update, so the rest of that same frame could wrongly resume
// a wait of zero. The flag keeps later frames from starting it again.
TEST_F(SequenceTest, WaitOfZeroResumesNextFrameNotSameFrame) {
    struct Starter : Component {
        Script* s = nullptr;
        bool started = false;
        void Update() override {
            if (started) return;
            started = true;
            s->StartSequence(s->Steps(0));
        }
    };
    app->CreateObject("Starter")->Add<Starter>()->s = script;
    Step();
    EXPECT_EQ(script->log, (std::vector<std::string>{"begin"}));
    Step();
    EXPECT_EQ(script->log, (std::vector<std::string>{"begin", "after wait"}));
    Step();
    EXPECT_EQ(script->log.back(), "end");
}

TEST_F(SequenceTest, WaitsInGameTime) {
    script->StartSequence(script->Steps(0.5f));
    // 0.5 s is 30 frames of 1/60 s.
    Steps(29);
    EXPECT_EQ(script->log.size(), 1u);
    Steps(1);
    EXPECT_EQ(script->log.size(), 2u);
}

TEST_F(SequenceTest, FrozenWhileClockScaleIsZero) {
    script->StartSequence(script->Steps(0.5f));
    Clock::scale = 0;
    // 200 frames are far more than the 30 the wait needs, and none may count: after the clock runs
    // again the full 30 are still required.
    Steps(200);
    EXPECT_EQ(script->log.size(), 1u);
    Clock::scale = 1;
    Steps(30);
    EXPECT_EQ(script->log.size(), 2u);
}

TEST_F(SequenceTest, DestroyedWithOwnerAndNeverResumed) {
    // The wait of 0.1 s would be over after about 6 frames, so the 30 stepped below would expose a
    // script resumed after its owner is gone.
    SequenceHandle h = script->StartSequence(script->Steps(0.1f));
    Ref<Script> ref(script);
    Component::Destroy(script);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(h.Ended());
    Steps(30);
    EXPECT_EQ(Sequences::Running(), 0);
}

TEST_F(SequenceTest, AwaitsAnotherSequence) {
    script->StartSequence(script->Outer());
    EXPECT_EQ(script->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    // Inner ends on the 30th frame, and the outer script runs through to its end within that
    // frame.
    Steps(30);
    EXPECT_EQ(script->log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer after inner",
                                                     "instant", "outer end"}));
    EXPECT_EQ(script->RunningSequences(), 0);
}

TEST_F(SequenceTest, AwaitedSequenceOnDestroyedOwnerReleasesTheWaiter) {
    Script* other = app->CreateObject("Other")->Add<Script>();
    SequenceHandle inner = other->StartSequence(other->Steps(10));
    script->StartSequence(script->AwaitOther(inner));
    Object::Destroy(&other->object());
    // The awaited script has a 10 s wait, 600 frames, so after two frames only the owner's
    // destruction can have released the waiter.
    Steps(2);
    EXPECT_EQ(script->log, (std::vector<std::string>{"other ended"}));
}

TEST_F(SequenceTest, StoppedWhereItWaitsItNeverResumesAndItsWaiterGoesOnInTheSameFrame) {
    // Stopped from an update (step 4), as a tap stops a line being typed.
    struct Stopper : Component {
        SequenceHandle target;
        bool now = false;
        void Update() override {
            // Acts for a single frame: the flag is cleared after the stop.
            if (now) target.Stop();
            now = false;
        }
    };
    Script* other = app->CreateObject("Other")->Add<Script>();
    auto* stopper = app->CreateObject("Stopper")->Add<Stopper>();
    stopper->target = other->StartSequence(other->Steps(10));
    script->StartSequence(script->AwaitOther(stopper->target));
    Steps(3);
    ASSERT_TRUE(script->log.empty());
    stopper->now = true;
    Step();
    EXPECT_TRUE(stopper->target.Ended());
    EXPECT_EQ(script->log, (std::vector<std::string>{"other ended"}));
    // The stopped script's two waits would take 1200 frames together, so 1300 would reach both of
    // its later log entries if it were still alive.
    Steps(1300);
    EXPECT_EQ(other->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(Sequences::Running(), 0);
    // Stopping one that has ended, or an empty handle, does nothing.
    stopper->target.Stop();
    SequenceHandle().Stop();
}

TEST_F(SequenceTest, ManyFinishedSequencesAreReleased) {
    // Each finished script must free its frame (the sanitizer build checks for leaks).
    for (int i = 0; i < 50; ++i) script->StartSequence(script->InstantInner());
    // These need two more frames each, unlike the fifty above that end inside StartSequence, so
    // both ways of finishing are covered.
    for (int i = 0; i < 5; ++i) script->StartSequence(script->Steps(0));
    Steps(3);
    EXPECT_EQ(script->RunningSequences(), 0);
    EXPECT_EQ(Sequences::Running(), 0);
}

TEST_F(SequenceTest, ExceptionIsLoggedWithOwnerAndRethrownOutOfStep) {
    script->StartSequence(script->Throws());
    // Five frames stay short of the 0.1 s wait. The throw comes in one of the next two, and leaves
    // through Steps to the test.
    Steps(5);
    EXPECT_THROW(Steps(2), std::runtime_error);
    EXPECT_TRUE(Log::Has("sequence on Holder failed: boom")) << (Log::Lines().empty() ? "" : Log::Lines().back());
    // The failed sequence is over; the app goes on.
    Steps(2);
}
