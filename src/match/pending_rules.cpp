// The least of the clock, score, star and effect rules that the match engine calls into, so
// that a board plays on its own; the full rules replace these bodies.
#include "match/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/spawn_controller.h"
#include "platform/log.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "rules/timer.h"

using namespace engine;

// Resume undoes the three changes made here, so a new side effect of pausing needs its counterpart
// there.
void Timer::Pause() {
    if (GameController::action) GameController::action->GameState = 1;
    Time::timeScale = 0;
    if (NoSelect) NoSelect->SetActive(true);
}

void Timer::Resume() {
    if (GameController::action) GameController::action->GameState = 0;
    Time::timeScale = 1;
    if (NoSelect) NoSelect->SetActive(false);
}

// Unlike Pause, this leaves the time scale alone, so game time keeps running after a loss.
void Timer::Lost() {
    if (GameController::action) GameController::action->GameState = 3;
    if (NoSelect) NoSelect->SetActive(true);
    Log::Write("LOSE");
}

// The position is ignored. With ComboCount at 0 a call adds 10 points, and at 3 it adds 10 + 30 =
// 40.
void EffectSpawner::ScoreInc(Vector3) {
    if (PLayerInfo::Info) PLayerInfo::Info->Score += 10 + 10 * ComboCount;
}
void EffectSpawner::ContinueCombo() {}
void EffectSpawner::boom(Vector3) {}
void EffectSpawner::FireArrow(Vector3, bool) {}
void EffectSpawner::Thunder(Vector3) {}
void EffectSpawner::ThunderRow(GameObject*, int) {}
void EffectSpawner::MGE(Vector3, Vector3) {}
void EffectSpawner::Enchant(GameObject*) {}
void EffectSpawner::Clock(GameObject*) {}
void EffectSpawner::BossAttackAnimation() {}

void GameController::WinChecker() {}

// With no star the result lies off the board, so callers must check it before using it as a grid
// index.
Vector2 GameController::posUnderStar() const {
    return JewelStar ? JewelStar->jewel.JewelPosition : Vector2(-1, -1);
}

// One unit is added per frame, so the clock climbs visibly. From 100 it stops at 122 after 22
// steps; from 260 it stops at 270 after 10.
Task GameController::TimeInc() {
    for (int i = 0; i < 22 && Timer::GameTime < 270; ++i) {
        Timer::GameTime += 1;
        co_await WaitForFrame();
    }
}

// The request flag is cleared as it is served, so later refills do nothing until it is set again.
// With no controller the request stays pending.
void SpawnController::ShowStar() {
    if (!GameController::isShowStar || !GameController::action) return;
    GameController::isShowStar = false;
    GameController::action->isStar = true;
}
