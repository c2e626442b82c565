#include "engine/host/Host.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/base/RunPart.h"
#include "engine/core/World.h"

namespace eng {
namespace {
std::shared_ptr<HostActivity>& Current() { return RunPart<HostLink>::Get().activity; }
HostMessageQueue& Queue() {
    static HostMessageQueue q;
    return q;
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
HostActivity* Host::Get() { return Current().get(); }

void Host::Call(const std::string& method) {
    if (auto h = Current()) Guarded([&] { h->Call(method); });
}

void Host::Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
    if (auto h = Current()) Guarded([&] { h->Call(method, a, b, c); });
}

void HostMessageQueue::Push(HostMessage m) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(m));
    if (wake_) wake_();
}

void HostMessageQueue::SetWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

std::vector<HostMessage> HostMessageQueue::Peek() {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_;
}

bool HostMessageQueue::Empty() {
    std::lock_guard lock(mutex_);
    return items_.empty();
}

std::vector<HostMessage> HostMessageQueue::TakeAll() {
    std::vector<HostMessage> out;
    std::lock_guard lock(mutex_);
    out.swap(items_);
    return out;
}

void HostMessageQueue::Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
}

void HostMessages::Send(const std::string& object, const std::string& method, const std::string& arg) {
    Queue().Push({object, method, arg});
}

void HostMessages::Deliver(const World& world) {
    // Taken under the lock, delivered outside it: a callback may send again.
    for (auto& m : Queue().TakeAll()) {
        Object* obj = world.FindByName(m.object);
        std::function<void(const std::string&)> fn;
        if (obj)
            for (auto& c : obj->Components())
                for (auto& hm : c->HostMethods())
                    if (hm.first == m.method && !fn) fn = hm.second;
        if (!fn) {
            Log::Write("host message dropped: " + m.object + "." + m.method + (obj ? " (not host-callable)" : " (no such object)"));
            continue;
        }
        fn(BoundedValue(m.object + "." + m.method, std::move(m.arg)));
    }
}

std::string HostMessages::BoundedValue(const std::string& target, std::string value) {
    if (value.size() <= kMaxValueBytes) return value;
    // Cut before a UTF-8 continuation byte, never inside a character.
    size_t cut = kMaxValueBytes;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    Log::Write("host value for " + target + " cut from " + std::to_string(value.size()) + " to " +
               std::to_string(cut) + " bytes");
    value.resize(cut);
    return value;
}

void HostMessages::Reset() { Queue().Clear(); }

void HostMessages::SetWake(std::function<void()> wake) { Queue().SetWake(std::move(wake)); }

std::vector<HostMessage> HostMessages::Pending() { return Queue().Peek(); }

bool HostMessages::Waiting() { return !Queue().Empty(); }

}  // namespace eng
