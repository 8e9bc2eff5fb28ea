// Score of removed jewels, the combo counter, the Arcade energy bar and the score texts.
#include <algorithm>

#include "match/game_controller/game_controller.h"
#include "platform/log.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "rules/timer.h"

using engine::Log;

// The worth of a jewel grows with the combo: ComboCount 0 gives 10, 3 gives 40. Arcade adds it to
// the score here, while the other modes hand it to the timer.
void EffectSpawner::ScoreInc(engine::Vector3 pos) {
    const int s = 10 + 10 * ComboCount;
    PLayerInfo* info = PLayerInfo::Info;
    GameController* gc = GameController::action;
    const bool playing = Timer::State() == Timer::GameState::PLAYING;
    if (PLayerInfo::MODE == PLayerInfo::MODE_ARCADE) {
        if (playing && info) info->Score += s;
        BonusEffect();
        if (gc && gc->isBossLevel) {
            HitBoss(pos);
        } else {
            MiniStar(pos);
            PlayersMovement();
        }
    } else if (info && Timer::timer) {
        const int levelNumber = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
        const int target = levelNumber * Timer::ClassicBaseScore;
        if (info->Score < target)
            Timer::timer->ScoreBarProcess(s);
        else if (playing)
            Timer::timer->ClassicLvUp();
    }
    // The floating text shows the jewel's worth even when the score did not take it, as in Arcade
    // outside PLAYING.
    ScoreEff(s, pos);
    if (info) SetScore(info->Score);
}

void EffectSpawner::ContinueCombo() {
    ComboCountdown = REFRESH_COMBO_TIME;
}

void EffectSpawner::ComBoInc() {
    ComboCount += 1;
}

// An endless loop that must be started once. ContinueCombo refills the countdown; once it has run
// down to 0 or below, the next pass clears ComboCount, so the next jewel is worth 10 again.
engine::Task EffectSpawner::ComboTick() {
    for (;;) {
        if (ComboCountdown > 0)
            ComboCountdown -= engine::Time::deltaTime;
        else
            ComboCount = 0;
        co_await engine::WaitForTimeOnlyFrame();
    }
}

// The bar and the thunder count keep step: a jewel stacks 1/21 of the bar, and the 21st jewel is
// the first to make ThunderCount exceed 20. On a boss level ThunderCount goes on rising without a
// blast.
void EffectSpawner::BonusEffect() {
    ThunderCount += 1;
    PowerCount += 1;
    EnergyStack += ENERGY_PER_JEWEL;
    EnergyInc();
    GameController* gc = GameController::action;
    const bool boss = gc && gc->isBossLevel;
    if (ThunderCount > 20 && !boss) {
        Log::Write("Destroy Random");
        if (gc) gc->DestroyRandom();
        ThunderCount = 0;
        // The stack is cleared along with the bar; otherwise a running IEEnergyInc would go on
        // filling it with energy from before the blast.
        if (Energy) Energy->fillAmount = 0;
        EnergyStack = 0;
    }
    if (PowerCount >= 32) {
        PowerCount = 0;
        if (gc) gc->isAddPower = true;
    }
}

// One filling coroutine runs at a time. Energy stacked meanwhile needs no second one, since the
// running loop rereads EnergyStack on each pass.
void EffectSpawner::EnergyInc() {
    if (!isEnergyInc) StartCoroutine(IEEnergyInc());
}

engine::Task EffectSpawner::IEEnergyInc() {
    // Energy is kept in float steps of 1/210; a remainder below this is rounding, not energy.
    constexpr float kEpsilon = 1e-5f;
    isEnergyInc = true;
    // One jewel's 1/21 is ten steps of 1/210, so it takes about ten frames. A bar that reaches 1
    // stays full for a frame, because it is emptied only at the start of the following pass.
    for (bool first = true;; first = false) {
        if (!first && Energy && Energy->fillAmount >= 1 - kEpsilon) Energy->fillAmount = 0;
        if (EnergyStack > kEpsilon) {
            if (Energy) Energy->fillAmount = std::min(Energy->fillAmount + ENERGY_STEP, 1.0f);
            EnergyStack -= ENERGY_STEP;
            co_await engine::WaitForFrame();
        } else {
            EnergyStack = 0;
            isEnergyInc = false;
            co_return;
        }
    }
}

void EffectSpawner::SetScore(int _score) {
    if (Score) Score->text = std::to_string(_score);
}

void EffectSpawner::SetBest(int bestscore) {
    if (best) best->text = std::to_string(bestscore);
}

void EffectSpawner::SetLevel(int lv) {
    if (level) level->text = "Level " + std::to_string(lv);
}
