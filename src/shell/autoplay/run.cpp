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

namespace {

// A player for the play scene now loaded. Each Classic level is a new play scene, which takes
// the last one's player with it, so the next level gets a new one (a casual model with a seed
// of its own for each level, so that its levels do not repeat one another's choices).
engine::Ref<AutoplayDriver> NewPlayer(engine::Engine& eng, unsigned long long seed, PlayerKind player,
                                      int sceneNumber) {
    auto* driver = eng.scene().CreateRoot("Autoplay")->AddComponent<AutoplayDriver>();
    if (player == PlayerKind::Casual) driver->PlayCasual(seed + 7919ULL * static_cast<unsigned>(sceneNumber));
    return driver;
}

}  // namespace

Result PlayLoadedLevel(engine::Engine& eng, int level, unsigned long long seed, PlayerKind player) {
    Result r;
    r.level = level;
    r.seed = seed;
    r.player = player == PlayerKind::Casual ? "casual" : "expert";
    int scenes = 0;
    engine::Ref<AutoplayDriver> ref = NewPlayer(eng, seed, player, scenes++);
    int movesBefore = 0, refusedBefore = 0;  // of the Classic levels already played
    // Long enough for the longest clock with its offers and end sequences; a level that
    // never ends is a lost level for the report. Classic goes on level after level, each with
    // its own clock, so it is given an hour.
    const long long limit = level == 0 ? 60LL * 60 * 60 : 60LL * 60 * 8;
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
        if (!ref) {
            // The play scene started again (the next Classic level) and took its player along.
            movesBefore = r.moves;
            refusedBefore = r.refused;
            settledFrames = 0;
            shownFrames = 0;
            ref = NewPlayer(eng, seed, player, scenes++);
        }
        if (ref) {
            r.moves = movesBefore + ref->moves;
            r.refused = refusedBefore + ref->refusedSwaps;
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
