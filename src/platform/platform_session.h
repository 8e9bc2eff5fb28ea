#pragma once
// The platform's part of the game session: the frame clocks (read as engine::Time).

namespace engine {

struct PlatformSession {
    struct TimeState {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float smoothDeltaTime = 0;
        float timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        long long frameCount = 0;
    } time;
};

extern PlatformSession platformSession;

}  // namespace engine
