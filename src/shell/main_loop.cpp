// The windowed main loop: real time becomes fixed game steps of 1/60 s (as in headless runs,
// so a game played in the window replays the same from its seed and input); FramePacing
// decides how long to sleep between batches of steps and which step is drawn.
#include "platform/animation.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "shell/frame_pacing.h"
#include "shell/game_setup.h"
#include "shell/window_memory.h"

namespace shell {

int RunInteractive(engine::Engine& eng, engine::Backend& backend, double seconds) {
    FramePacing pacing;
    uint64_t scenes = eng.ScenesLoaded();
    double pending = 0;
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
        const int owed = pacing.TakeSteps(pending);
        for (int i = 0; i < owed; ++i) {
            const bool draw = FramePacing::DrawsStep(i, owed);
            // Events are read once a batch: whatever came during it came before its first step.
            eng.Frame(static_cast<float>(FramePacing::kStep), draw, i == 0);
            if (eng.ScenesLoaded() != scenes) {
                scenes = eng.ScenesLoaded();
                pacing.SceneChanged();
            }
            // Ambient loops (breathing, a hint's pulse) are no reason for the lively rate;
            // sequences stepping every frame and clips that run to an end are.
            const bool moving = eng.SequencesStepping() || engine::AnimationSystem::PlayedToAnEnd();
            pacing.AfterStep({engine::Input::PlayerInputThisFrame(), draw, eng.FrameWasDrawn(), moving});
        }
        if (backend.PaceFrame(pacing.SleepFor(eng.SecondsUntilNextTimedEvent(), pending)))
            pacing.WokenEarly();
    }
    if (remember) memory.Flush();
    return 0;
}

}  // namespace shell
