// The Classic score bar: points move into the score 10 per frame towards the level's target,
// and the first jewel scored at the target starts the next Classic level.
#include "match/game_controller/game_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "progress/player_info.h"
#include "progress/scene_actions.h"
#include "rules/timer.h"

namespace {
// The board rests this long before the next Classic level starts.
constexpr float kLevelUpPause = 1;
}  // namespace

namespace {
// The persistent scene-action controller; the play scene makes one if none exists yet. Leaving
// the play scene from a panel always runs the next scene at normal speed.
SceneActions& SceneAction() {
    engine::Time::timeScale = 1;
    return *LiveSceneActions();
}
}  // namespace

namespace {
int ClassicTarget() {
    const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    return level * Timer::ClassicBaseScore;
}
}  // namespace

void Timer::ScoreBarProcess(int score) {
    ScoreStack += score;
    if (startplus) return;
    startplus = true;
    StartCoroutine(ScoreBar());
}

engine::Task Timer::ScoreBar() {
    const int target = ClassicTarget();
    while (ScoreStack >= 1 && State() == GameState::PLAYING && PLayerInfo::Info) {
        ScoreStack -= 10;
        int& score = PLayerInfo::Info->Score;
        if (score + 10 < target) {
            score += 10;
            if (Timebar) Timebar->fillAmount = static_cast<float>(score) / static_cast<float>(target);
            co_await engine::WaitForFrame();
        } else {
            score = target;
            if (Timebar) Timebar->fillAmount = 1;
            break;
        }
    }
    startplus = false;
}

void Timer::ClassicLvUp() {
    if (State() != GameState::PLAYING) return;
    SetState(GameState::WIN);
    GameController::BlockBoard(BlockReason::LevelEnd, true);
    StartCoroutine(ClassicLevelUp());
}

engine::Task Timer::ClassicLevelUp() {
    DisableJewel(true);
    co_await engine::WaitForSeconds(kLevelUpPause);
    showFullAds();
    const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    SceneAction().ClassicScene(level + 1);
}
