#pragma once
#include <functional>
#include <memory>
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
    // Send a request without arguments.
    static void Call(const std::string& method);
    // Send a request with three strings.
    static void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c);
};

// One callback from the host: a method of an object, with one string, as
// queued (names and value already bounded by HostMessages::Send).
struct HostMessage {
    std::string object, method, arg;
    // The value was longer than HostMessages::kMaxValueBytes and was cut when queued.
    bool valueCut = false;
    // A name was longer than HostMessages::kMaxNameBytes: it was cut when
    // queued, and the message goes nowhere.
    bool nameCut = false;
};

// Callbacks from the host: object name, method name, one string. Queued and
// delivered at the start of the next frame to host-callable methods only.
class HostMessages {
public:
    // Most bytes of a callback's value that reach the game.
    static constexpr size_t kMaxValueBytes = 256;
    // Longest object or method name taken; a longer one names nothing of ours.
    static constexpr size_t kMaxNameBytes = 256;
    // Most callbacks waiting for one frame; more are dropped as they come.
    static constexpr size_t kMaxWaiting = 1024;

    // Queue a callback; safe from any thread. What the host sends is never
    // trusted to be short, and it is bounded here, before it is kept: a
    // value longer than kMaxValueBytes is cut (at a character's start), a
    // name longer than kMaxNameBytes is cut and marks the message as going
    // nowhere, and a callback sent while kMaxWaiting wait is dropped. Each
    // of these is logged when the next frame delivers (never from the
    // sending thread).
    static void Send(const std::string& object, const std::string& method, const std::string& arg = "");
    // Deliver every queued callback (the frame loop's thread); unknown targets
    // are dropped with a log line. A callback sent meanwhile waits for the next
    // frame.
    static void Deliver(const World& world);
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
