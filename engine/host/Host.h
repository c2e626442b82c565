#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class World;

// The publisher's activity around the game: it takes named requests and
// never fails towards the game.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    // A request without arguments.
    virtual void Call(const std::string& method) = 0;
    // A request with three strings.
    virtual void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) = 0;
};

// Keeps every request, as "NAME" or "NAME(a,b,c)" (tests and the scenario runner).
class RecordingHost : public HostActivity {
public:
    void Call(const std::string& method) override { requests.push_back(method); }
    void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) override {
        requests.push_back(method + "(" + a + "," + b + "," + c + ")");
    }
    std::vector<std::string> requests;
};

// The host's part of the run state: where this run's requests go.
struct HostLink {
    std::shared_ptr<HostActivity> activity;
};

// How the game reaches the host: an error in a request is caught and dropped
// quietly (nothing shown, nothing logged), so game code needs no guards.
class Host {
public:
    // Use `host` for requests (nullptr: requests do nothing).
    static void Set(std::shared_ptr<HostActivity> host);
    static HostActivity* Get();
    // Send a request without arguments.
    static void Call(const std::string& method);
    // Send a request with three strings.
    static void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c);
};

// One callback from the host: a method of an object, with one string.
struct HostMessage {
    std::string object, method, arg;
};

// The callbacks waiting for the next frame. Pushing is safe from any thread
// (a host's own threads call back at any moment); taking is the frame loop's.
class HostMessageQueue {
public:
    // Queues `m`, then calls the wake-up, if any, on the pushing thread.
    void Push(HostMessage m);
    void SetWake(std::function<void()> wake);
    // Everything queued so far, in the order pushed; the queue is left empty.
    std::vector<HostMessage> TakeAll();
    // A copy of what is queued (a recorder looks before the frame takes it).
    std::vector<HostMessage> Peek();
    bool Empty();
    void Clear();

private:
    std::mutex mutex_;
    std::vector<HostMessage> items_;
    std::function<void()> wake_;
};

// Callbacks from the host: object name, method name, one string. Queued and
// delivered at the start of the next frame to host-callable methods only.
class HostMessages {
public:
    // Queue a callback; safe from any thread.
    static void Send(const std::string& object, const std::string& method, const std::string& arg = "");
    // Deliver every queued callback (the frame loop's thread); unknown targets
    // are dropped with a log line. A callback sent meanwhile waits for the next
    // frame. A value longer than kMaxValueBytes is cut there (at a character's
    // start), with a log line: what the host sends is never trusted to be short.
    static void Deliver(const World& world);
    static constexpr size_t kMaxValueBytes = 256;
    // `value` as delivered to `target` ("Object.method").
    static std::string BoundedValue(const std::string& target, std::string value);
    // Drop whatever is queued.
    static void Reset();
    // Called after every Send, on the sending thread and under the queue's
    // lock (so it is never called once cleared): a front end resting in its
    // event wait is woken for the frame that delivers it. Empty: none.
    static void SetWake(std::function<void()> wake);
    // What the next frame will deliver, in order (a session recorder writes it down).
    static std::vector<HostMessage> Pending();
    // Whether anything waits for the next frame (what a front end asks every frame, without a copy).
    static bool Waiting();
};

}  // namespace eng
