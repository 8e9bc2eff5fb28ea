// The level map's frames: the one in which the 720 buttons are made, and steady frames of a
// map being scrolled (the frame plus the draw list it gives).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render_list.h"
#include "platform/scroll_view.h"
#include "platform/settings_store.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "shell/game_setup.h"
#include "sound/clip_bank.h"

using namespace engine;

namespace {

// The constructor loads the map scene but steps no frame, so each benchmark decides whether the
// frames up to Built() are timed or run as setup.
struct MapRun {
    std::unique_ptr<Backend> backend;
    MapRun() {
        ResetEngine();
        Input::Reset();
        clips::SetSynthesise(false);
        InstallSettings(std::make_unique<SettingsStore>(":memory:"));
        backend = MakeSdlBackend(true, 480, 800, "bench");
        TheEngine().SetBackend(backend.get());
        shell::InstallGame(TheEngine(), *backend);
        CameraMovement::StarPointMoveIndex = -1;
        TheEngine().LoadSceneNow("MapScene");
    }
    ~MapRun() {
        // The engine holds a raw pointer to the backend, so it is reset before the backend is
        // destroyed.
        ResetEngine();
        backend.reset();
        InstallSettings(nullptr);
    }
    // A null Data counts as not built, so this can be polled from before the first frame.
    static bool Built() { return DataLoader::Data && DataLoader::Data->Built(); }
};

void BM_MapBuildFrame(benchmark::State& state) {
    for (auto _ : state) {
        MapRun run;
        double seconds = 0;
        // Each pass overwrites the time, so the last frame's remains: if Built() turns true after
        // the third frame, the first two are dropped.
        while (!MapRun::Built()) {
            const auto t0 = std::chrono::steady_clock::now();
            TheEngine().Frame(1.0f / 60);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.SetIterationTime(seconds);  // only the frame that made the buttons
    }
}
// Manual time also leaves out making and tearing down the MapRun, which happens in every
// iteration.
BENCHMARK(BM_MapBuildFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MapScrollFrame(benchmark::State& state) {
    MapRun run;
    while (!MapRun::Built()) TheEngine().Frame(1.0f / 60);
    ScrollView* scroll = CameraMovement::mcamera->scroll.get();
    float y = scroll->minY;
    for (auto _ : state) {
        y += 30;  // about a fifth of a row per frame
        // With limits 0 and 100 the view goes to 30, 60, 90, then back to 0, so any number of
        // iterations stays in range.
        if (y > scroll->maxY) y = scroll->minY;
        scroll->SetContentY(y);
        TheEngine().Frame(1.0f / 60);
        DrawList list = BuildDrawList(TheEngine(), *run.backend);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_MapScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_MapIdleFrame(benchmark::State& state) {
    MapRun run;
    while (!MapRun::Built()) TheEngine().Frame(1.0f / 60);
    // Unlike the scroll benchmark, this neither moves the view nor builds a draw list.
    for (auto _ : state) TheEngine().Frame(1.0f / 60);
}
BENCHMARK(BM_MapIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
