// Callbacks pushed from other threads while the frame loop runs: each arrives
// once, in its thread's order, on the frame loop's thread.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/Host.h"
#include "tests/engine/core/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

struct Arrival {
    std::string arg;
    std::thread::id thread;
};
// Has no lock: it is filled during delivery, which must happen on the thread that also reads it
// here. The thread id in each entry lets the test check this.
std::vector<Arrival> arrivals;

class Receiver : public Component {
public:
    void Setup() override {
        RegisterHostMethod("Take", [](const std::string& arg) {
            arrivals.push_back({arg, std::this_thread::get_id()});
        });
    }
};

class HostThreadsTest : public EngineTest {};

TEST_F(HostThreadsTest, CallbacksFromSeveralThreadsArriveOnceInOrderOnTheFrameThread) {
    arrivals.clear();
    Boot();
    app->CreateObject("Target")->Add<Receiver>();
    Step();

    constexpr int kThreads = 4;
    // All of them fit in the queue at once, however the frames fall between the pushes.
    constexpr int kEach = 250;
    static_assert(kThreads * kEach <= HostMessages::kMaxWaiting);
    std::atomic<bool> go{false};
    std::atomic<int> done{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([t, &go, &done] {
            while (!go.load()) std::this_thread::yield();
            for (int n = 0; n < kEach; ++n)
                HostMessages::Send("Target", "Take", std::to_string(t) + ":" + std::to_string(n));
            ++done;
        });
    go = true;
    // Frames run while the senders push (a send never waits, so they all
    // finish), then a few more: every frame delivers all that is queued, so
    // by then each callback has come in, or it was lost.
    while (done.load() < kThreads) Step();
    for (auto& s : senders) s.join();
    constexpr int kFramesAfterTheLastSend = 3;
    for (int frame = 0; frame < kFramesAfterTheLastSend && arrivals.size() < size_t(kThreads * kEach); ++frame) Step();

    ASSERT_EQ(arrivals.size(), size_t(kThreads * kEach))
        << kFramesAfterTheLastSend << " frames after the last send, " << kThreads * kEach - int(arrivals.size())
        << " callbacks had not arrived";
    std::map<int, int> next;
    for (const Arrival& a : arrivals) {
        EXPECT_EQ(a.thread, std::this_thread::get_id());
        const int t = std::stoi(a.arg.substr(0, a.arg.find(':')));
        const int n = std::stoi(a.arg.substr(a.arg.find(':') + 1));
        EXPECT_EQ(n, next[t]) << "thread " << t << " out of order";
        next[t] = n + 1;
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
}

// A resting front end is woken by every callback, whichever thread sends it,
// and a wake-up taken away is never called again.
TEST_F(HostThreadsTest, EverySendWakesTheFrontEndUntilTheWakeIsTakenAway) {
    Boot();
    std::atomic<int> wakes{0};
    HostMessages::SetWake([&wakes] { ++wakes; });
    std::thread sender([] {
        for (int n = 0; n < 3; ++n) HostMessages::Send("Target", "Take", std::to_string(n));
    });
    sender.join();
    HostMessages::Send("Target", "Take", "main");
    EXPECT_EQ(wakes.load(), 4);
    EXPECT_EQ(HostMessages::Pending().size(), 4u);

    HostMessages::SetWake({});
    std::thread late([] { HostMessages::Send("Target", "Take", "late"); });
    late.join();
    EXPECT_EQ(wakes.load(), 4);
    HostMessages::Reset();
}

}  // namespace
