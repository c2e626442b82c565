#include "engine/seq/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Clock.h"
#include "engine/base/RunPart.h"

namespace eng {
namespace {
SequenceList& List() { return RunPart<SequenceList>::Get(); }
std::vector<std::weak_ptr<SequenceState>>& All() { return List().all; }
std::exception_ptr& Pending() { return List().pending; }
std::string& PendingOwner() { return List().pendingOwner; }
// Waits of a float number of seconds land on frame boundaries that double
// arithmetic may miss by a hair.
constexpr double kEpsilon = 1e-5;
}  // namespace

bool SequenceState::Ready() const {
    if (Ended() || !handle) return false;
    if (waitingTime) return Clock::frame > waitFrame && Clock::timeExact + kEpsilon >= resumeAt;
    if (awaited) return awaited->Ended();
    return false;
}

void SequenceState::Resume() {
    waitingTime = false;
    awaited.reset();
    // The frame may free itself (and clear `handle`) before resume() returns.
    auto h = handle;
    h.resume();
    Sequences::RethrowPending();
}

void SequenceState::Kill() {
    if (handle && !done) killed = true;
    if (handle) {
        auto h = handle;
        handle = {};
        h.destroy();
    }
    awaited.reset();
}

SequenceState::~SequenceState() {
    if (handle) handle.destroy();
}

coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto state = h.promise().state;
    if (!state) return coro::noop_coroutine();
    state->done = true;
    // The frame holds the state and the state the frame: free the frame now
    // that it has ended, or a finished sequence would never be released.
    state->handle = {};
    h.destroy();
    if (Pending()) return coro::noop_coroutine();
    // The sequence that awaited this one goes on in the same frame.
    if (auto w = state->waiter.lock(); w && w->handle && !w->Ended() && w->awaited == state) {
        w->awaited.reset();
        return w->handle;
    }
    return coro::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    Pending() = std::current_exception();
    PendingOwner() = state ? state->ownerName : std::string("?");
}

void SequenceHandle::await_suspend(Sequence::Handle h) noexcept {
    auto& me = h.promise().state;
    me->awaited = state_;
    state_->waiter = me;
}

void Wait::await_suspend(Sequence::Handle h) noexcept {
    auto& me = h.promise().state;
    me->waitingTime = true;
    me->resumeAt = Clock::timeExact + double(seconds);
    me->waitFrame = Clock::frame;
}

void Sequences::Add(const std::shared_ptr<SequenceState>& s) { All().push_back(s); }

void Sequences::ResumeReady() {
    auto& all = All();
    // Index loop: sequences started while resuming are appended and waited for next frame.
    for (size_t i = 0; i < all.size(); ++i) {
        auto s = all[i].lock();
        if (s && s->Ready()) s->Resume();
    }
    std::erase_if(all, [](const std::weak_ptr<SequenceState>& w) {
        auto s = w.lock();
        return !s || s->Ended();
    });
}

void Sequences::RethrowPending() {
    if (auto e = Pending()) {
        Pending() = nullptr;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Log::Write("sequence on " + PendingOwner() + " failed: " + ex.what());
        } catch (...) {
            Log::Write("sequence on " + PendingOwner() + " failed");
        }
        std::rethrow_exception(e);
    }
}

double Sequences::NextDue() {
    double due = Due::kOnInput;
    for (auto& w : All()) {
        auto s = w.lock();
        if (!s || s->Ended() || !s->handle) continue;
        if (s->waitingTime) {
            // Resumed no sooner than the frame after the wait began. Named
            // without the hair Ready() allows, so a frame at that moment finds it over.
            const double at = s->resumeAt;
            due = std::min(due, s->waitFrame >= Clock::frame && at <= Clock::timeExact ? Due::kNextFrame : at);
        } else if (!s->awaited || s->awaited->Ended()) {
            // Awaiting one that has ended, or caught between the two: the next frame says.
            return Due::kNextFrame;
        }
        // Awaiting a running sequence: that one's own wait says when.
    }
    return due;
}

int Sequences::Running() {
    int n = 0;
    for (auto& w : All())
        if (auto s = w.lock(); s && !s->Ended()) ++n;
    return n;
}

}  // namespace eng
