#include "shell/autoplay/run.h"

#include <string>

#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/player_info.h"
#include "progress/scene_names.h"
#include "shell/autoplay/result_probe.h"

namespace autoplay {

Result PlayLoadedLevel(engine::Engine& eng, int level, unsigned long long seed, PlayerKind player) {
    Result r;
    r.level = level;
    r.seed = seed;
    r.player = player == PlayerKind::Casual ? "casual" : "expert";
    auto* driver = eng.scene().CreateRoot("Autoplay")->AddComponent<AutoplayDriver>();
    if (player == PlayerKind::Casual) driver->PlayCasual(seed);
    engine::Ref<AutoplayDriver> ref = driver;
    // Long enough for the longest clock with its offers and end sequences; a level that
    // never ends is a lost level for the report.
    const long long limit = 60LL * 60 * 8;
    long long settledFrames = 0;
    int shownFrames = 0;
    while (engine::Time::frameCount < limit && !eng.QuitRequested()) {
        eng.Frame(1.0f / 60);
        // The grids are checked in every build, so that a release run reports a break too.
        if (JewelSpawner* sp = JewelSpawner::spawn) {
            const std::string problem = sp->CheckGridInvariant();
            if (!problem.empty()) {
                r.gridProblem = problem + " after frame " + std::to_string(engine::Time::frameCount);
                break;
            }
        }
        GameController* gc = GameController::action;
        if (!gc || eng.SceneName() != SceneNames::kPlay) break;
        if (ref) {
            r.moves = ref->moves;
            r.refused = ref->refusedSwaps;
        }
        if (gc->GameState == GameStates::WIN || gc->GameState == GameStates::LOST) {
            // The clock as the level ended; then the end sequence runs so that the result
            // screen and the save happen.
            if (settledFrames++ == 0) r.timeLeft = ProbeTimeLeft();
            // Two frames after the end screen shows, its figures are worked out.
            shownFrames = EndScreenShown() ? shownFrames + 1 : 0;
            if (shownFrames > 2 || settledFrames > 60LL * 20) break;
        }
    }
    GameController* gc = GameController::action;
    r.result = gc && gc->GameState == GameStates::WIN ? "win" : "lose";
    r.frames = engine::Time::frameCount;
    r.score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    r.stars = ProbeStars();
    if (level == 0 && PLayerInfo::MapPlayer) r.classicLevel = PLayerInfo::MapPlayer->Level;
    return r;
}

}  // namespace autoplay
