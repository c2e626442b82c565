#pragma once
#include <limits>
#include <ostream>

#include "engine/base/RunPart.h"

namespace eng {

// The clock's part of the run state.
struct ClockState {
    float time = 0;
    double timeExact = 0;
    float delta = 0;
    float realDelta = 0;
    double realTime = 0;
    float scale = 1;
    long long frame = 0;
};

// One field of the current run's clock, read and written as a plain value.
template <class T, T ClockState::*Field>
class ClockField {
public:
    operator T() const { return RunPart<ClockState>::Get().*Field; }
    ClockField& operator=(T v) {
        RunPart<ClockState>::Get().*Field = v;
        return *this;
    }
    ClockField& operator+=(T v) {
        RunPart<ClockState>::Get().*Field += v;
        return *this;
    }
    friend std::ostream& operator<<(std::ostream& out, const ClockField& f) { return out << T(f); }
};

// Frame time. `time` is scaled game time; waits and timers run on it.
struct Clock {
    // Game time in seconds since the run began (scaled).
    static inline ClockField<float, &ClockState::time> time;
    // The same in double precision; waits compare against this one.
    static inline ClockField<double, &ClockState::timeExact> timeExact;
    // Game time of the last frame (unscaled time times scale).
    static inline ClockField<float, &ClockState::delta> delta;
    // Real duration of the last frame.
    static inline ClockField<float, &ClockState::realDelta> realDelta;
    // Real time since the run began.
    static inline ClockField<double, &ClockState::realTime> realTime;
    // 0 freezes game time; 1 is normal speed.
    static inline ClockField<float, &ClockState::scale> scale;
    // Frames run so far in this app run.
    static inline ClockField<long long, &ClockState::frame> frame;

    // The current run's clock as a whole.
    static ClockState& State() { return RunPart<ClockState>::Get(); }
};

// When a run next needs a step of its own, if no input comes meanwhile: a
// moment of game time (compared with Clock::timeExact), or one of these.
struct Due {
    // The next frame: something moves, or runs on real time.
    static constexpr double kNextFrame = -std::numeric_limits<double>::infinity();
    // Nothing: only input (or a host's callback) can change anything.
    static constexpr double kOnInput = std::numeric_limits<double>::infinity();
};

}  // namespace eng
