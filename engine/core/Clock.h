#pragma once

namespace eng {

// Frame time. `time` is scaled game time; waits and timers run on it.
struct Clock {
    // Game time in seconds since the run began (scaled).
    static inline float time = 0;
    // The same in double precision; waits compare against this one.
    static inline double timeExact = 0;
    // Game time of the last frame (unscaled time times scale).
    static inline float delta = 0;
    // Real duration of the last frame.
    static inline float realDelta = 0;
    // Real time since the run began.
    static inline double realTime = 0;
    // 0 freezes game time; 1 is normal speed.
    static inline float scale = 1;
    // Frames run so far in this app run.
    static inline long long frame = 0;

    // Back to a fresh run.
    static void Reset() {
        time = 0; timeExact = 0; delta = 0; realDelta = 0;
        realTime = 0; scale = 1; frame = 0;
    }
};

}  // namespace eng
