#include "engine/host/Host.h"

#include <exception>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RunPart.h"
#include "engine/core/World.h"

namespace eng {
namespace {
// The callbacks waiting for the next frame, at most `most` of them. Pushing is
// safe from any thread (a host's own threads call back at any moment); taking
// is the frame loop's.
class HostMessageQueue {
public:
    explicit HostMessageQueue(size_t most) : most_(most) {}
    // Queues `m`, or drops it and counts it when `most` messages wait
    // already; then calls the wake-up, if any, on the pushing thread.
    void Push(HostMessage m) {
        std::lock_guard lock(mutex_);
        if (items_.size() < most_) items_.push_back(std::move(m));
        else ++dropped_;
        if (wake_) wake_();
    }
    void SetWake(std::function<void()> wake) {
        std::lock_guard lock(mutex_);
        wake_ = std::move(wake);
    }
    // Everything queued so far, in the order pushed; the queue is left empty.
    std::vector<HostMessage> TakeAll() {
        std::vector<HostMessage> out;
        std::lock_guard lock(mutex_);
        out.swap(items_);
        return out;
    }
    // How many pushes were dropped since the last call, for a full queue.
    size_t TakeDropped() {
        std::lock_guard lock(mutex_);
        return std::exchange(dropped_, 0);
    }
    // A copy of what is queued (a recorder looks before the frame takes it).
    std::vector<HostMessage> Peek() {
        std::lock_guard lock(mutex_);
        return items_;
    }
    bool Empty() {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }
    // Drop whatever is queued, and the count of dropped pushes.
    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
        dropped_ = 0;
    }

private:
    std::mutex mutex_;
    const size_t most_;
    std::vector<HostMessage> items_;
    size_t dropped_ = 0;
    std::function<void()> wake_;
};

std::shared_ptr<HostActivity>& Current() { return RunPart<HostLink>::Get().activity; }
HostMessageQueue& Queue() {
    static HostMessageQueue q(HostMessages::kMaxWaiting);
    return q;
}
// Cuts `s` to at most `most` bytes, before a UTF-8 continuation byte so that
// no character is split; true when it cut. A character's start is at most
// three bytes back, so text that is not UTF-8 is cut near `most` all the same.
bool CutText(std::string& s, size_t most) {
    if (s.size() <= most) return false;
    size_t cut = most;
    while (cut > 0 && most - cut < 3 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
    return true;
}
// A request never fails towards the game, and the game shows nothing of it.
template <class F>
void Guarded(F f) {
    try {
        f();
    } catch (...) {
    }
}
}  // namespace

void Host::Set(std::shared_ptr<HostActivity> host) { Current() = std::move(host); }

void Host::Call(const std::string& method) {
    // The copied shared_ptr keeps the activity alive through the call, even if the call leads to
    // Set replacing it.
    if (auto h = Current()) Guarded([&] { h->Call(method); });
}

void Host::Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
    if (auto h = Current()) Guarded([&] { h->Call(method, a, b, c); });
}

void HostMessages::Send(const std::string& object, const std::string& method, const std::string& arg) {
    // Only the kept part is copied: a huge value costs the sender, never the queue.
    HostMessage m;
    m.object = object.substr(0, kMaxNameBytes + 1);
    m.method = method.substr(0, kMaxNameBytes + 1);
    m.arg = arg.substr(0, kMaxValueBytes + 1);
    const bool objectCut = CutText(m.object, kMaxNameBytes);
    const bool methodCut = CutText(m.method, kMaxNameBytes);
    m.nameCut = objectCut || methodCut;
    m.valueCut = CutText(m.arg, kMaxValueBytes);
    Queue().Push(std::move(m));
}

void HostMessages::Deliver(const World& world) {
    if (size_t dropped = Queue().TakeDropped())
        Log::Write("host messages dropped: " + std::to_string(dropped) + " sent while " + std::to_string(kMaxWaiting) +
                   " waited");
    // Taken under the lock, delivered outside it: a callback may send again.
    for (auto& m : Queue().TakeAll()) {
        const std::string target = m.object + "." + m.method;
        if (m.nameCut) {
            Log::Write("host message dropped: " + target + "... (name longer than " + std::to_string(kMaxNameBytes) +
                       " bytes)");
            continue;
        }
        Object* obj = world.FindByName(m.object);
        std::function<void(const std::string&)> fn;
        if (obj)
            for (auto& c : obj->Components())
                for (auto& hm : c->HostMethods())
                    if (hm.first == m.method && !fn) fn = hm.second;
        if (!fn) {
            Log::Write("host message dropped: " + target + (obj ? " (not host-callable)" : " (no such object)"));
            continue;
        }
        if (m.valueCut)
            Log::Write("host value for " + target + " cut to " + std::to_string(m.arg.size()) + " bytes (at most " +
                       std::to_string(kMaxValueBytes) + ")");
        fn(m.arg);
    }
}

void HostMessages::Reset() { Queue().Clear(); }

void HostMessages::SetWake(std::function<void()> wake) { Queue().SetWake(std::move(wake)); }

std::vector<HostMessage> HostMessages::Pending() { return Queue().Peek(); }

bool HostMessages::Waiting() { return !Queue().Empty(); }

}  // namespace eng
