#pragma once
// The host bridge: how the game talks with the publisher's activity around
// it. Requests go out through Host::Call, by name, on the frame's thread;
// callbacks come back through HostMessages::Send, from any thread, and are
// delivered to host-callable component methods at the start of a frame.
//
// It depends on the engine alone: the run state (each run's HostLink holds
// the activity that takes its requests), the World (a callback's object is
// found by name and its method among what its components registered with
// Component::RegisterHostMethod) and the log. No platform library.
//
// What a new host bridge must supply:
// - a HostActivity: the two Calls, which run on the frame's thread and
//   return when the request is done; it may throw (Host::Call drops the
//   error) but should not block the frame for long. The program hands it to
//   the run as AppConfig::host;
// - its callbacks as HostMessages::Send(object, method, value), from
//   whatever thread they arrive on, never calling game code there itself;
// - strings in UTF-8, read no further than the bounds below need (a longer
//   one is cut by Send all the same, but a bridge need not copy it whole).
// A front end that sleeps between frames sets HostMessages::SetWake, so a
// callback from another thread ends the sleep.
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
    // Use `host` for requests (nullptr: requests do nothing). The current
    // run shares ownership of it (outside every run, the spare part does);
    // a run starts with AppConfig::host, so tests outside a run set it here.
    static void Set(std::shared_ptr<HostActivity> host);
    // Send a request without arguments.
    //
    // Thread (both Calls): the frame's, as the activity's Call runs there and
    // is waited for. An error thrown by the activity is caught and dropped
    // here; a callback the activity sends meanwhile waits for the next frame.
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

    // Queue a callback.
    //
    // Thread: any, at any time, with or without a run (a host's own threads
    // call back when they like); the strings are copied, nothing of the
    // caller's is kept. It never runs game code: the callback is delivered by
    // the next frame's Deliver, on the frame's thread. What the host sends is never
    // trusted to be short, and it is bounded here, before it is kept: a
    // value longer than kMaxValueBytes is cut (at a character's start), a
    // name longer than kMaxNameBytes is cut and marks the message as going
    // nowhere, and a callback sent while kMaxWaiting wait is dropped. Each
    // of these is logged when the next frame delivers (never from the
    // sending thread).
    static void Send(const std::string& object, const std::string& method, const std::string& arg = "");
    // Deliver every queued callback; unknown targets are dropped with a log
    // line. A callback sent meanwhile waits for the next frame.
    //
    // Thread: the frame's, once at the start of every frame (App::Step). The
    // queue is taken whole under its lock and delivered outside it, in the
    // order sent, so a method it calls may Send again, and a Send from
    // another thread never waits on game code.
    static void Deliver(const World& world);
    // Drop whatever is queued (a run begins so).
    static void Reset();
    // Called after every Send: a front end resting in its event wait is
    // woken for the frame that delivers it. Empty: none.
    //
    // Thread: `wake` runs on the sending thread, under the queue's lock, so
    // it must be quick and must not call HostMessages itself; once SetWake
    // returns, the wake it replaced is never called again (a front end
    // clears it before it goes). The queue keeps `wake` until replaced.
    static void SetWake(std::function<void()> wake);
    // What the next frame will deliver, in order (a session recorder writes it down).
    static std::vector<HostMessage> Pending();
    // Whether anything waits for the next frame (what a front end asks every frame, without a copy).
    static bool Waiting();
};

}  // namespace eng
