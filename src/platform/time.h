#pragma once
// Frame time. Game logic reads these; only the engine writes them, once per frame. The values
// live in the platform's part of the game session.
#include "platform/platform_session.h"

namespace engine {

struct Time {
    static inline float& deltaTime = platformSession.time.deltaTime;  // scaled time of this frame
    static inline float& unscaledDeltaTime = platformSession.time.unscaledDeltaTime;  // real frame time
    static inline float& smoothDeltaTime =
        platformSession.time.smoothDeltaTime;                         // scaled, smoothed over recent frames
    static inline float& timeScale = platformSession.time.timeScale;  // 0 pauses waits in seconds
    static inline double& time = platformSession.time.time;           // scaled time since start
    static inline double& unscaledTime = platformSession.time.unscaledTime;
    static inline long long& frameCount = platformSession.time.frameCount;
};

}  // namespace engine
