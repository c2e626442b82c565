#pragma once
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Input.h"
#include "engine/host/Host.h"

namespace eng {
class App;
}

namespace eng::sim {

// Writes a player's session as a scenario that `tomato-sim` replays to the
// same state: the seed, the store and settings the run started from, then
// what the game got frame by frame — presses and releases at canvas points,
// pointer moves, keys, the host's callbacks, and the frames between them —
// and at the end checks of the final scene, store and state checksum, so a
// replay that goes another way says so. Lines are written (and flushed) as
// they happen, so a run that stops on an error still leaves what led there.
//
// Every value is written as a word the scenario reader takes back whole (a
// host's value may hold a line break or a quote; it is escaped, see
// QuotedWord), so a recording is always one command a line.
//
// The front end steps the game a fixed 1/60 s a frame while it records, as
// the replay will, and hands every frame's input through Frame().
// A line of the recording could not be written (the disk is full, say).
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SessionRecorder {
public:
    // Writes to `out`; `name` (the file's path) is what a failed write names.
    SessionRecorder(std::ostream& out, std::string name) : out_(out), name_(std::move(name)) {}

    // The input the game gets this frame, made of what the front end read:
    // as the scenario language can say it, one press, release or key a frame
    // (the rest waits for the next frames, in order), a move otherwise, the
    // pointer on whole canvas pixels. Throws RecordingError when a line
    // cannot be written (as do Finish and every later call). Call it right before each step of
    // `app`; the first call writes the run's start (that frame gets nothing,
    // as a scenario's `start` frame does), and the first frame of a new run
    // (the app's clock at frame 0 again: the game was started anew on the
    // same store) writes a `restart`.
    InputFrame Frame(const App& app, const InputFrame& in);
    // End the file with the checks of the last run's state; `dump` is its
    // Scenario::DumpOf. Frames after it are not recorded.
    void Finish(const nlohmann::json& dump);
    // Frames recorded so far.
    long long Frames() const { return frames_; }

    // A word the scenario language reads back as `s` (quoted when it must be).
    static std::string Word(const std::string& s);

private:
    struct Action {
        enum Type { Down, Up, PressKey } type;
        Vec2 at;
        Key key = Key::Other;
    };
    void Begin(const App& app);
    void Line(const std::string& line);
    void FlushIdle();

    std::ostream& out_;
    std::string name_;
    bool started_ = false, finished_ = false;
    std::map<std::string, int32_t> startStore_;
    std::deque<Action> waiting_;
    std::vector<HostMessage> heldBack_;  // callbacks due in a run's first frame, given the second
    Vec2 pointer_{540, 960};
    bool held_ = false;
    long long idle_ = 0;  // frames since the last line, not yet written
    long long frames_ = 0;
};

}  // namespace eng::sim
