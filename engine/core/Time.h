#pragma once

namespace eng {

// Frame time. `time` is scaled game time; waits and timers run on it.
struct Time {
    // Game time in seconds since the run began (scaled).
    static inline float time = 0;
    // The same in double precision; waits compare against this one.
    static inline double timeExact = 0;
    // Game time of the last frame (unscaled time times timeScale).
    static inline float deltaTime = 0;
    // Real duration of the last frame.
    static inline float unscaledDeltaTime = 0;
    // Real time since the run began.
    static inline double unscaledTime = 0;
    // 0 freezes game time; 1 is normal speed.
    static inline float timeScale = 1;
    // Frames run so far in this app run.
    static inline long long frameCount = 0;

    // Back to a fresh run.
    static void Reset() {
        time = 0; timeExact = 0; deltaTime = 0; unscaledDeltaTime = 0;
        unscaledTime = 0; timeScale = 1; frameCount = 0;
    }
};

}  // namespace eng
