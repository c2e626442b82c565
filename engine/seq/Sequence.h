#pragma once
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/seq/Coro.h"

namespace eng {

class Component;

// What a running sequence is waiting for and who owns it.
struct SequenceState {
    coro::coroutine_handle<> handle;
    Component* owner = nullptr;
    std::string ownerName;
    bool done = false;    // ran to its end
    bool killed = false;  // destroyed with its owner before the end
    bool waitingTime = false;
    double resumeAt = 0;
    long long waitFrame = 0;
    std::shared_ptr<SequenceState> awaited;  // the sequence this one waits for
    std::weak_ptr<SequenceState> waiter;     // the sequence waiting for this one

    bool Ended() const { return done || killed; }
    // Whether step 5 of the frame should resume it now.
    bool Ready() const;
    // Resume the coroutine, then rethrow anything that escaped it.
    void Resume();
    // Destroy the coroutine frame without resuming it.
    void Kill();
    ~SequenceState();
};

// A timed routine written as a coroutine; start it with Component::StartSequence.
class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<SequenceState> state;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() { if (h_) h_.destroy(); }

    Handle Release() { auto h = h_; h_ = {}; return h; }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

// The handle of a started sequence; `co_await` it to wait for its end.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    // True once the sequence has ended (or was destroyed with its owner).
    bool Ended() const { return !state_ || state_->Ended(); }
    // End the sequence where it waits, without resuming it (its frame goes
    // now); a sequence awaiting it goes on at the next resume of step 5.
    void Stop() {
        if (state_) state_->Kill();
    }

    bool await_ready() const noexcept { return Ended(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SequenceState> state_;
};

// `co_await Wait(s)`: resume after `s` seconds of game time, never sooner
// than the next frame.
struct Wait {
    explicit Wait(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// The sequences' part of the run state: every started sequence of the run,
// in start order, and the exception that escaped one, until it is rethrown.
struct SequenceList {
    std::vector<std::weak_ptr<SequenceState>> all;
    std::exception_ptr pending;
    std::string pendingOwner;
};

// Every started sequence of the run, in start order.
class Sequences {
public:
    // Step 5 of the frame: resume those whose wait is over.
    static void ResumeReady();
    // Register a freshly started sequence.
    static void Add(const std::shared_ptr<SequenceState>& s);
    // Throw the exception that escaped a sequence, if any, after logging it.
    static void RethrowPending();
    // Sequences that have not ended.
    static int Running();
    // When the next one resumes if nothing else happens: the earliest end of
    // a wait (game time), Due::kNextFrame for one that goes on next frame
    // (a wait of 0, an awaited sequence that ended), Due::kOnInput when
    // none is waiting on time.
    static double NextDue();
};

}  // namespace eng
