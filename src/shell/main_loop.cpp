// The windowed main loop. Game logic always steps in fixed frames of 1/60 s, as in headless
// runs, so a game played in the window replays the same from its seed and input.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/engine.h"
#include "shell/game_setup.h"

namespace shell {

int RunInteractive(engine::Engine& eng, engine::Backend& backend) {
    constexpr double kStep = 1.0 / 60.0;
    constexpr int kMaxStepsPerLoop = 4;  // after a stall, catch up a little and drop the rest
    double pending = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!eng.QuitRequested() && !engine::BackendWantsQuit(backend)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        pending += (now - last) / freq;
        last = now;
        int steps = 0;
        while (pending >= kStep * 0.95 && steps < kMaxStepsPerLoop) {
            eng.Frame(static_cast<float>(kStep));
            pending -= kStep;
            ++steps;
        }
        if (steps == kMaxStepsPerLoop) pending = 0;
        if (pending < 0) pending = 0;
        backend.PaceFrame();
    }
    return 0;
}

}  // namespace shell
