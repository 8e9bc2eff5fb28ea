#pragma once
// Frame time. Game logic reads these; only the engine writes them, once per frame.

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled time of this frame
    static inline float unscaledDeltaTime = 0;  // real frame time
    static inline float smoothDeltaTime = 0;    // scaled, smoothed over recent frames
    static inline float timeScale = 1;          // 0 pauses waits in seconds
    static inline double time = 0;              // scaled time since start
    static inline double unscaledTime = 0;
    static inline long long frameCount = 0;
};

}  // namespace engine
