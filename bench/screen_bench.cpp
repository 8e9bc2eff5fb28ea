// Frame cost by screen size (480 x 800, 1080 x 2340, 3840 x 2160): the game's frame with its
// draw list, then the painting of what changed, through the window's own screen canvas (the
// changed rectangles over its kept backdrop). A quiet play frame, the frames of a colour
// sweep (the busiest the game draws), of the cascades of its refill and of the level map
// flung; and a window resized at 4K frame after frame. The painting
// alone is given as the "paint_ms" counter. Times are the thread's CPU time, so that a busy
// machine does not inflate them.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

#include <memory>
#include <string>
#include <utility>

#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/backend.h"
#include "platform/dirty_regions.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/painter.h"
#include "platform/random.h"
#include "platform/render_list.h"
#include "platform/screen_canvas.h"
#include "platform/settings_store.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "rules/timer.h"
#include "shell/game_setup.h"
#include "sound/clip_bank.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The play scene on level 2 at one screen size, painted as a window of that size paints.
struct ScreenRun {
    std::unique_ptr<Backend> backend;
    std::unique_ptr<ScreenCanvas> screen;  // its fonts close before the backend's
    int width_, height_;

    std::string sceneName_;
    double sentPixels = 0;  // canvas pixels the updates gave the window to show, so far

    ScreenRun(int width, int height, std::string scene = "PlayScene")
        : width_(width), height_(height), sceneName_(std::move(scene)) {
        Start();
    }
    // (Re)enters the play scene and steps until play has begun; the clock is wound far ahead so
    // that no run reaches the end of the level by time.
    void Start() {
        ResetEngine();
        Input::Reset();
        Log::SetQuiet(true);
        Random::Seed(11);
        Time::timeScale = 1;
        clips::SetSynthesise(false);
        InstallSettings(std::make_unique<SettingsStore>(":memory:"));
        screen = std::make_unique<ScreenCanvas>();
        backend = MakeSdlBackend(true, width_, height_, "bench");
        TheEngine().SetBackend(backend.get());
        shell::InstallGame(TheEngine(), *backend);
        CameraMovement::StarPointMoveIndex = -1;
        DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
        PLayerInfo::ChooseArcade(DataLoader::MyData[1]);
        TheEngine().LoadSceneNow(sceneName_);
        screen->Resize(width_, height_);
        for (int i = 0; i < 120; ++i) Step();
        Timer::GameTime = 1000000;
    }
    // Starts a colour sweep of the commonest kind on a board in play (a won or lost level
    // starts again first); false when there is no board to sweep.
    bool StartColourSweep() {
        KeepPlaying();
        GameController* gc = GameController::action;
        const int kind = CommonestKind();
        if (!gc || kind < 0 || gc->GameState != GameStates::PLAYING) return false;
        gc->StartCoroutine(gc->DestroyType(kind, Vector3(0, 0, 0)));
        return true;
    }
    // A won or lost level starts again.
    void KeepPlaying() {
        if (!GameController::action || GameController::action->GameState != GameStates::PLAYING) {
            ResetEngine();
            screen.reset();
            backend.reset();
            Start();
        }
    }
    ~ScreenRun() {
        ResetEngine();
        screen.reset();
        backend.reset();
        InstallSettings(nullptr);
        PLayerInfo::MapPlayer.reset();
        DataLoader::MyData.clear();
    }
    // One frame and its painting; gives the seconds of each.
    std::pair<double, double> Step() {
        const double t0 = CpuSeconds();
        TheEngine().Frame(kDt);
        DrawList list = BuildDrawList(TheEngine(), *backend);
        const double t1 = CpuSeconds();
        const std::vector<PixelRect> sent = screen->Update(std::move(list));
        for (const PixelRect& r : sent) sentPixels += static_cast<double>(r.Area());
        benchmark::DoNotOptimize(screen->canvas().pixels.data());
        const double t2 = CpuSeconds();
        return {t1 - t0, t2 - t1};
    }
    static int CommonestKind() {
        JewelSpawner* sp = JewelSpawner::spawn;
        int count[16] = {};
        if (!sp) return -1;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (const JewelObj* j = sp->JewelGribScript[x][y].get();
                    j && j->jewel.JewelType >= 0 && j->jewel.JewelType < 7)
                    ++count[j->jewel.JewelType];
        int best = -1;
        for (int k = 0; k < 7; ++k)
            if (count[k] > 0 && (best < 0 || count[k] > count[best])) best = k;
        return best;
    }
};

void BM_ScreenQuietFrame(benchmark::State& state) {
    ScreenRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double paint = 0;
    for (auto _ : state) {
        const auto [frame, painted] = run.Step();
        state.SetIterationTime(frame + painted);
        paint += painted;
    }
    state.counters["paint_ms"] = benchmark::Counter(paint * 1000, benchmark::Counter::kAvgIterations);
}

void BM_ScreenColourSweepFrame(benchmark::State& state) {
    ScreenRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    constexpr int kBoltFrames = 24;  // the bolts' 0.4 s
    double paint = 0, longest = 0, sent = 0;
    for (auto _ : state) {
        if (!run.StartColourSweep()) {
            state.SkipWithError("no board to sweep");
            break;
        }
        double seconds = 0, painted = 0;
        const double sent0 = run.sentPixels;
        for (int f = 0; f < kBoltFrames; ++f) {
            const auto [frame, p] = run.Step();
            seconds += frame + p;
            painted += p;
            longest = std::max(longest, frame + p);
        }
        state.SetIterationTime(seconds / kBoltFrames);  // one frame of the sweep
        paint += painted / kBoltFrames;
        sent += (run.sentPixels - sent0) / kBoltFrames;
        for (int f = 0; f < 180; ++f) run.Step();  // refill and cascades, untimed
    }
    state.counters["paint_ms"] = benchmark::Counter(paint * 1000, benchmark::Counter::kAvgIterations);
    // The slowest single frame, the first sweep's (its bolts' forms are made then) included.
    state.counters["max_ms"] = longest * 1000;
    // Millions of pixels a frame sends to the window: what the changed regions come to.
    state.counters["sent_mpx"] = benchmark::Counter(sent / 1e6, benchmark::Counter::kAvgIterations);
}

// The refill after a sweep: the jewels fall, new ones drop in and the lines they make go in
// turn, each with its crash, its score and its stars (1.5 s of cascading frames).
void BM_ScreenCascadeFrame(benchmark::State& state) {
    ScreenRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    constexpr int kCascadeFrames = 90;
    double paint = 0, longest = 0, sent = 0;
    for (auto _ : state) {
        if (!run.StartColourSweep()) {
            state.SkipWithError("no board to sweep");
            break;
        }
        for (int f = 0; f < 24; ++f) run.Step();  // the sweep itself, untimed
        double seconds = 0, painted = 0;
        const double sent0 = run.sentPixels;
        for (int f = 0; f < kCascadeFrames; ++f) {
            const auto [frame, p] = run.Step();
            seconds += frame + p;
            painted += p;
            longest = std::max(longest, frame + p);
        }
        state.SetIterationTime(seconds / kCascadeFrames);
        paint += painted / kCascadeFrames;
        sent += (run.sentPixels - sent0) / kCascadeFrames;
        for (int f = 0; f < 90; ++f) run.Step();  // the board settles, untimed
    }
    state.counters["paint_ms"] = benchmark::Counter(paint * 1000, benchmark::Counter::kAvgIterations);
    state.counters["max_ms"] = longest * 1000;
    state.counters["sent_mpx"] = benchmark::Counter(sent / 1e6, benchmark::Counter::kAvgIterations);
}

// The level map flung: a push of the wheel sets it gliding, and the frames of the glide (the
// view slowing down over a second) are timed, up the map and down again in turn.
void BM_ScreenMapFlingFrame(benchmark::State& state) {
    ScreenRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), "MapScene");
    for (int f = 0; f < 120 && !(DataLoader::Data && DataLoader::Data->Built()); ++f) run.Step();
    constexpr int kGlideFrames = 60;
    double paint = 0, longest = 0;
    int round = 0;
    for (auto _ : state) {
        InputEvent push{InputEvent::Type::Wheel, {Screen::width / 2.0f, Screen::height / 2.0f}};
        push.wheel = round++ % 2 ? 6.0f : -6.0f;
        Input::Push(push);
        double seconds = 0, painted = 0;
        for (int f = 0; f < kGlideFrames; ++f) {
            const auto [frame, p] = run.Step();
            seconds += frame + p;
            painted += p;
            longest = std::max(longest, frame + p);
        }
        state.SetIterationTime(seconds / kGlideFrames);
        paint += painted / kGlideFrames;
    }
    state.counters["paint_ms"] = benchmark::Counter(paint * 1000, benchmark::Counter::kAvgIterations);
    state.counters["max_ms"] = longest * 1000;
}

// A window being resized at 4K: each frame takes a new size (a drag of the window's edge), so
// the layout is fitted again and the whole window repainted with every picture resampled at the
// new scale. The frame's time is the step, the draw list and that painting.
// As the window does it: the pictures for a new scale are painted on the worker while the
// old ones are drawn stretched. "worker_ms" is the CPU time of the other threads (the
// worker's repainting) per frame, which the frame's own time leaves out.
void BM_ScreenResizeFrame4K(benchmark::State& state) {
    ScreenRun run(3840, 2160);
    Sprites::SetBackgroundRepaint(true);
    int step = 0;
    double paint = 0;
    const double others0 = ProcessCpuSeconds() - CpuSeconds();
    for (auto _ : state) {
        const int w = 3840 - 8 * (step % 100), h = 2160 - 6 * (step % 100);
        ++step;
        Input::Push({InputEvent::Type::Resize, {static_cast<float>(w), static_cast<float>(h)}});
        run.screen->Resize(w, h);  // a new size repaints everything
        const auto [frame, painted] = run.Step();
        state.SetIterationTime(frame + painted);
        paint += painted;
    }
    const double others = ProcessCpuSeconds() - CpuSeconds() - others0;
    Sprites::SetBackgroundRepaint(false);
    state.counters["paint_ms"] = benchmark::Counter(paint * 1000, benchmark::Counter::kAvgIterations);
    state.counters["worker_ms"] = benchmark::Counter(others * 1000, benchmark::Counter::kAvgIterations);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({480, 800})->Args({1080, 2340})->Args({3840, 2160});
}

BENCHMARK(BM_ScreenQuietFrame)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenResizeFrame4K)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenCascadeFrame)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenMapFlingFrame)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenColourSweepFrame)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
