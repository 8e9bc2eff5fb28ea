// The browser owns the loop: one call per animation frame (requestAnimationFrame through
// emscripten_set_main_loop). Game logic steps in fixed 1/60 s frames as on the desktop, so a
// game replays the same from its seed and input; the frame runs the game steps it owes and is
// drawn once. After a stall it catches up a little and drops the rest, as the window does.
#include <emscripten.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/web/web_backend.h"

namespace engine {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 8;  // the window's catch-up limit
// After a while without input, what moves is ambient (idle loops, a pulsing hint, a clock):
// the game keeps stepping at 60 Hz and the screen is drawn at 15 Hz, as in the window.
constexpr double kCalmAfter = 3.0;
constexpr int kCalmStepsPerDraw = 4;
constexpr size_t kKeptCosts = 4096;

struct Loop {
    Engine* engine = nullptr;
    Backend* backend = nullptr;
    double last = 0;
    double pending = 0;
    double sinceInput = 0;
    int stepsSinceDraw = 0;
    bool shownFirst = false;
};
Loop loop;

void Keep(std::vector<float>& samples, float ms) {
    if (samples.size() >= kKeptCosts) samples.erase(samples.begin(), samples.begin() + kKeptCosts / 2);
    samples.push_back(ms);
}

void Tick() {
    Engine& eng = *loop.engine;
    const double now = emscripten_get_now() / 1000.0;
    // A hidden tab gets no animation frames; should one come, it does nothing. Time spent
    // hidden is not owed: the game was paused by the lost focus.
    if (PageHidden(*loop.backend)) {
        loop.last = now;
        return;
    }
    if (TakePageResumed(*loop.backend)) loop.last = now;
    loop.pending += now - loop.last;
    loop.last = now;
    const int owed = std::min(kMaxStepsPerFrame, static_cast<int>(loop.pending / kStep + 0.05));
    const double start = emscripten_get_now();
    bool drew = false;
    for (int i = 0; i < owed; ++i) {
        const bool calm = loop.sinceInput >= kCalmAfter;
        // A browser shows one picture per animation frame: only the last step is drawn.
        const bool last = i == owed - 1;
        const bool draw = last && (!calm || loop.stepsSinceDraw + 1 >= kCalmStepsPerDraw);
        eng.Frame(static_cast<float>(kStep), draw);
        loop.stepsSinceDraw = draw ? 0 : loop.stepsSinceDraw + 1;
        drew = drew || (draw && eng.FrameWasDrawn());
        loop.sinceInput = Input::AnyEventThisFrame() ? 0 : loop.sinceInput + kStep;
        loop.pending -= kStep;
    }
    if (owed == kMaxStepsPerFrame || loop.pending < 0) loop.pending = 0;
    if (drew && !loop.shownFirst) {
        loop.shownFirst = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (drew) {
        const float upload = TakeUploadMs(*loop.backend);
        Keep(FrameCosts().work, static_cast<float>(emscripten_get_now() - start) - upload);
        Keep(FrameCosts().upload, upload);
    }
    if (eng.QuitRequested()) {
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onGameQuit) Module.onGameQuit();
        });
    }
}

}  // namespace

WebFrameCosts& FrameCosts() {
    static WebFrameCosts costs;
    return costs;
}

void RunBrowserLoop(Engine& engine, Backend& backend) {
    loop.engine = &engine;
    loop.backend = &backend;
    loop.last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(Tick, 0, 0);
}

}  // namespace engine
