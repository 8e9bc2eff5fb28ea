// The windowed main loop. Game logic always steps in fixed frames of 1/60 s, as in headless
// runs, so a game played in the window replays the same from its seed and input.
#include <algorithm>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "shell/game_setup.h"
#include "shell/window_memory.h"

namespace shell {

int RunInteractive(engine::Engine& eng, engine::Backend& backend, double seconds) {
    constexpr double kStep = 1.0 / 60.0;
    constexpr int kMaxStepsPerLoop = 8;  // after a stall, catch up a little and drop the rest
    // After half a second with nothing new on screen, the loop sleeps until input arrives, a
    // timed sequence is due, or half a second has passed, and then runs the game steps
    // it owes in one go: a still screen costs next to nothing, and a clock still ticks on time.
    constexpr int kStillFramesBeforeIdle = 30;
    constexpr double kIdleWait = 1.0 / 2.0;
    // When the player has not touched anything for a while, what still moves is ambient (idle
    // loops, a hint pulsing, a clock): the game keeps stepping at 60 Hz but the screen is
    // drawn at 15 Hz (enough for gentle loops, a quarter of the drawing cost), and the first
    // input brings back full rate at once.
    constexpr double kCalmAfter = 3.0;
    constexpr int kCalmStepsPerDraw = 4;
    int stillFrames = 0, maxSteps = kMaxStepsPerLoop;
    double pending = 0, sinceInput = 0;
    double last = engine::SteadySeconds();
    const double begin = last;
    // A window remembers its size; a run without one has nothing to remember.
    WindowMemory memory(backend);
    const bool remember = !backend.Headless();
    while (!eng.QuitRequested() && !engine::BackendWantsQuit(backend)) {
        const double now = engine::SteadySeconds();
        if (seconds > 0 && now - begin >= seconds) break;
        if (remember) memory.Update(now);
        pending += now - last;
        last = now;
        const int owed = std::min(maxSteps, static_cast<int>(pending / kStep + 0.05));
        for (int i = 0; i < owed; ++i) {
            const bool calm = sinceInput >= kCalmAfter;
            const bool draw = !calm || i == owed - 1;
            eng.Frame(static_cast<float>(kStep), draw);
            sinceInput = engine::Input::AnyEventThisFrame() ? 0 : sinceInput + kStep;
            if (draw) stillFrames = eng.FrameWasDrawn() ? 0 : stillFrames + 1;
            pending -= kStep;
        }
        if (owed == maxSteps || pending < 0) pending = 0;
        const bool calm = sinceInput >= kCalmAfter;
        double idle = 0;
        if (stillFrames >= kStillFramesBeforeIdle)
            idle = std::min(kIdleWait, eng.SecondsUntilNextTimedEvent() - pending);
        else if (calm)
            idle = kCalmStepsPerDraw * kStep - pending;
        backend.PaceFrame(idle > kStep ? idle : 0.0);
        // Steps owed after a sleep of our own choosing are all run; only a stall drops some.
        maxSteps = kMaxStepsPerLoop + (idle > kStep ? static_cast<int>(idle / kStep) + 1 : 0);
    }
    if (remember) memory.Flush();
    return 0;
}

}  // namespace shell
