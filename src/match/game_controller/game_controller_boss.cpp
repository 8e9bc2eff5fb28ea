// The boss's parameters from the level file and its health. These are GameController's fields,
// so they live with the controller; the clock and the boss's skeletons they touch sit above
// the match layer (listed in scripts/layer-exceptions.txt).
#include <algorithm>
#include "match/game_controller/game_controller.h"
#include "platform/log.h"
#include "presentation/effect_spawner.h"
#include "rules/timer.h"

using engine::Log;

void GameController::ApplyBossParams(int bNumber, int bossPowerValue, int timer) {
    Log::Write("set power - " + std::to_string(bossPowerValue));
    Log::Write("set timer - " + std::to_string(timer));
    Log::Write("Boss Number - " + std::to_string(bNumber));
    bossNumber = bNumber;
    bossPower = bossPowerValue;
    if (EffectSpawner* fx = EffectSpawner::effect) {
        fx->bossNumber = bNumber;
        // Only the level's boss stands above the board.
        const engine::Ref<engine::SkeletonAnimation> players[] = {fx->bossPlayer1, fx->bossPlayer2,
                                                                  fx->bossPlayer3};
        for (int n = 0; n < 3; ++n)
            if (players[n]) players[n]->gameObject()->SetActive(n + 1 == fx->BossSet());
    }
    bossHealth = bossPowerValue;
    if (healthSlider) {
        healthSlider->maxValue = static_cast<float>(bossPowerValue);
        healthSlider->SetValue(healthSlider->value);
    }
    healthOnText = bossPowerValue;
    if (healthBarText) healthBarText->text = std::to_string(bossPowerValue);
    Timer::GameTime = timer;
    // The clock reads the level's own limit from the first frame, not the 4:30 it was made with.
    if (Timer::timer) Timer::timer->ShowClock();
}

void GameController::ReduceHealth(int health) {
    if (healthSlider) healthSlider->SetValue(healthSlider->value + static_cast<float>(health));
    healthOnText = std::max(healthOnText - health, 0);
    if (healthBarText) healthBarText->text = std::to_string(healthOnText);
    const bool emptied =
        healthSlider ? healthSlider->value >= static_cast<float>(bossHealth) : healthOnText == 0;
    // A hit still in flight when the level was lost (or after the win) wins nothing.
    if (!emptied || isWin || GameState == Timer::GameState::LOST) return;
    Log::Write("Win - ");
    if (EffectSpawner::effect) EffectSpawner::effect->BossDieAnimation();
    if (Timer::timer) Timer::timer->Win();
}
