// The play scene's busiest moment: the frames of a colour sweep, while a bolt flies to every
// jewel of the swept kind and the jewels go with their crash flashes and score pop-ups. Each
// sweep's 0.4 s of bolts is timed frame by frame (the frame plus the draw list it gives); the
// board then settles untimed before the next sweep. A quiet play frame is measured beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render_list.h"
#include "platform/settings_store.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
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

struct PlayRun {
    std::unique_ptr<Backend> backend;
    int level;
    explicit PlayRun(int levelNumber) : level(levelNumber) { Start(); }
    // (Re)enters the play scene on the level and steps until play has begun; the clock is
    // wound far ahead so that no run of the benchmark reaches the end of the level by time.
    void Start() {
        ResetEngine();
        Input::Reset();
        Log::SetQuiet(true);
        Random::Seed(11);
        Time::timeScale = 1;
        clips::SetSynthesise(false);
        InstallSettings(std::make_unique<SettingsStore>(":memory:"));
        backend = MakeSdlBackend(true, 480, 800, "bench");
        TheEngine().SetBackend(backend.get());
        shell::InstallGame(TheEngine(), *backend);
        CameraMovement::StarPointMoveIndex = -1;
        DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
        PLayerInfo::ChooseArcade(DataLoader::MyData[static_cast<size_t>(level - 1)]);
        TheEngine().LoadSceneNow("PlayScene");
        Run(2.0f);
        Timer::GameTime = 1000000;
    }
    // A won or lost level starts again.
    void KeepPlaying() {
        if (!GameController::action || GameController::action->GameState != GameStates::PLAYING) Start();
    }
    ~PlayRun() {
        ResetEngine();
        backend.reset();
        InstallSettings(nullptr);
        PLayerInfo::MapPlayer.reset();
        DataLoader::MyData.clear();
    }
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) TheEngine().Frame(kDt);
    }
    // The kind with the most jewels on the board (-1 for an empty board).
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
    double TimedFrame() const {
        const auto t0 = std::chrono::steady_clock::now();
        TheEngine().Frame(kDt);
        DrawList list = BuildDrawList(TheEngine(), *backend);
        benchmark::DoNotOptimize(list.items.data());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_PlayColourSweepFrame(benchmark::State& state) {
    PlayRun run(2);
    constexpr int kBoltFrames = 24;  // the bolts' 0.4 s
    double bolts = 0;
    for (auto _ : state) {
        run.KeepPlaying();
        GameController* gc = GameController::action;
        const int kind = PlayRun::CommonestKind();
        if (!gc || kind < 0) {
            state.SkipWithError("no board to sweep");
            break;
        }
        gc->StartCoroutine(gc->DestroyType(kind, Vector3(0, 0, 0)));
        bolts += EffectSpawner::effect && EffectSpawner::effect->parent
                     ? EffectSpawner::effect->parent->ChildCount()
                     : 0;
        double seconds = 0;
        for (int f = 0; f < kBoltFrames; ++f) seconds += run.TimedFrame();
        state.SetIterationTime(seconds / kBoltFrames);  // one frame of the sweep
        PlayRun::Run(3.0f);                             // refill and cascades, untimed
    }
    state.counters["bolts"] = benchmark::Counter(bolts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayColourSweepFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_PlayQuietFrame(benchmark::State& state) {
    PlayRun run(2);
    for (auto _ : state) {
        if (GameController::action && GameController::action->GameState != GameStates::PLAYING)
            state.SkipWithError("play ended");
        TheEngine().Frame(kDt);
        DrawList list = BuildDrawList(TheEngine(), *run.backend);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_PlayQuietFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
