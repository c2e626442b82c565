#include "engine/sim/Recorder.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "engine/app/App.h"
#include "engine/app/RunState.h"
#include "engine/host/Host.h"
#include "engine/sim/Scenario.h"
#include "engine/sim/Words.h"
#include "engine/store/KeyValueStore.h"

namespace eng::sim {
namespace {
std::string KeyName(Key k) {
    switch (k) {
        case Key::Escape: return "Escape";
        case Key::Space: return "Space";
        case Key::Return: return "Return";
        case Key::Other: return "Other";
        // The letters must follow each other in the enum: Key::A + 2 gives C.
        default: return std::string(1, char('A' + (int(k) - int(Key::A))));
    }
}

std::string Number(float v) {
    char buf[32];
    // %g drops trailing zeros, so a whole pixel is written as 540 and not 540.000000.
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

// Where the game time stands, for a reader matching the file with what was seen.
std::string At(const App& app) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "   # %.3f s", app.State().clock.part.timeExact);
    return buf;
}
}  // namespace

std::string SessionRecorder::Word(const std::string& s) {
    // Plain only when nothing in it means anything to the reader: no quote
    // (which opens a string even mid-word for the comment stripper), no
    // escape, no replacement, no control byte, no leading '#'.
    bool plain = !s.empty() && s[0] != '#';
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        plain = plain && b > 0x20 && b != 0x7f && c != '"' && c != '\\' && c != '$';
    }
    return plain ? s : QuotedWord(s);
}

void SessionRecorder::Line(const std::string& line) {
    errno = 0;
    out_ << line << "\n";
    out_.flush();
    // A recording that silently stopped would replay as a different session.
    if (!out_)
        throw RecordingError(name_ + ": cannot write the recording" + (errno ? std::string(": ") + std::strerror(errno) : ""));
}

void SessionRecorder::FlushIdle() {
    if (idle_ > 0) Line("frames " + std::to_string(idle_));
    idle_ = 0;
}

void SessionRecorder::Begin(const App& app) {
    Line("# A recorded session: tomato-sim FILE replays it; its last lines check that the replay came out the same.");
    Line("seed " + std::to_string(app.Config().seed));
    // Kept so that Finish() can also check the keys that have gone from the store by the end.
    startStore_ = app.Store().All();
    for (auto& [k, v] : startStore_) Line("store " + Word(k) + " " + std::to_string(v));
    for (auto& [k, v] : app.Settings().All()) Line("setting " + Word(k) + " " + std::to_string(v));
    Line("start");
}

InputFrame SessionRecorder::Frame(const App& app, const InputFrame& in) {
    if (finished_) return in;
    // What the front end read waits its turn; the pointer lands on whole pixels.
    const Vec2 now{std::round(in.pointer.x), std::round(in.pointer.y)};
    if (in.pointerDown) waiting_.push_back({Action::Down, now});
    if (in.pointerUp) waiting_.push_back({Action::Up, now});
    for (Key k : in.keysDown) waiting_.push_back({Action::PressKey, {}, k});

    InputFrame out;
    ++frames_;
    if (!started_ || app.State().clock.part.frame == 0) {
        // A run's first frame is its `start` (or `restart`): nothing pressed, the pointer at the centre.
        if (!started_) Begin(app);
        else {
            FlushIdle();
            Line("restart " + std::to_string(app.Config().seed));
            startStore_.merge(app.Store().All());
        }
        started_ = true;
        waiting_.clear();
        // Callbacks to what the run asked while it began (the start screen's
        // service values) would arrive in this frame; a scenario's `start`
        // frame can get none, so they come with the next one, here as there.
        heldBack_ = HostMessages::Pending();
        HostMessages::Reset();
        pointer_ = {540, 960};
        held_ = false;
        out.pointer = pointer_;
        return out;
    }
    if (!heldBack_.empty()) {
        std::vector<HostMessage> later = HostMessages::Pending();
        HostMessages::Reset();
        for (auto* list : {&heldBack_, &later})
            for (const HostMessage& m : *list) HostMessages::Send(m.object, m.method, m.arg);
        heldBack_.clear();
    }
    // The host's callbacks arrive with this frame.
    for (const HostMessage& m : HostMessages::Pending()) {
        FlushIdle();
        Line("host " + Word(m.object) + " " + Word(m.method) + " " + QuotedWord(m.arg));
    }
    if (!waiting_.empty()) {
        const Action a = waiting_.front();
        waiting_.pop_front();
        FlushIdle();
        if (a.type == Action::PressKey) {
            out.keysDown.push_back(a.key);
            Line("key " + KeyName(a.key) + At(app));
        } else {
            pointer_ = a.at;
            held_ = a.type == Action::Down;
            (held_ ? out.pointerDown : out.pointerUp) = true;
            Line(std::string(held_ ? "down " : "up ") + Number(a.at.x) + " " + Number(a.at.y) + At(app));
        }
    } else if (!(now == pointer_)) {
        pointer_ = now;
        FlushIdle();
        Line("point " + Number(now.x) + " " + Number(now.y));
    } else {
        ++idle_;
    }
    out.pointer = pointer_;
    out.pointerHeld = held_;
    return out;
}

void SessionRecorder::Finish(const nlohmann::json& dump) {
    if (finished_) return;
    FlushIdle();
    finished_ = true;
    Line("# How the session ended; a replay that went another way fails here.");
    Line("expect scene " + dump.value("scene", nlohmann::json(-1)).dump());
    const nlohmann::json store = dump.value("store", nlohmann::json::object());
    for (auto& [k, v] : store.items()) Line("expect store " + Word(k) + " " + v.dump());
    // A key missing from the store reads as 0, so a key deleted during the session is checked as
    // 0.
    for (auto& [k, v] : startStore_)
        if (!store.contains(k)) Line("expect store " + Word(k) + " 0");
    Line("expect state " + Scenario::StateChecksum(dump));
}

}  // namespace eng::sim
