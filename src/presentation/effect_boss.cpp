// The boss: hits from scored jewels, its animation rules and the glass crack of its attack.
#include "match/game_controller/game_controller.h"
#include "match/ulti.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "sound/sound_controller.h"

using engine::Log;

namespace {

constexpr float kHitFlight = 1.2f;
constexpr float kHitDelay = 1.0f;
constexpr float kBackToIdle = 0.5f;

// Without a controller this is false, so the animation rules below still run.
bool Won() {
    return GameController::action && GameController::action->isWin;
}

}  // namespace

// Any set other than 1 or 2 falls to the third boss. The name getters below choose the same way,
// so the player and the animation name always belong together. The result may be null, so callers
// check it.
engine::SkeletonAnimation* EffectSpawner::BossPlayer() const {
    switch (BossSet()) {
        case 1:
            return bossPlayer1.get();
        case 2:
            return bossPlayer2.get();
        default:
            return bossPlayer3.get();
    }
}

const std::string& EffectSpawner::BossIdle() const {
    return BossSet() == 1 ? boss1Idle : BossSet() == 2 ? boss2Idle : boss3Idle;
}
const std::string& EffectSpawner::BossGetHit() const {
    return BossSet() == 1 ? boss1GetHit : BossSet() == 2 ? boss2GetHit : boss3GetHit;
}
const std::string& EffectSpawner::BossAttack() const {
    return BossSet() == 1 ? boss1Attack : BossSet() == 2 ? boss2Attack : boss3Attack;
}
const std::string& EffectSpawner::BossDie() const {
    return BossSet() == 1 ? boss1Die : BossSet() == 2 ? boss2Die : boss3Die;
}

// Hooks all three players, whichever is in use. The callback holds a Ref and tests it, because a
// player may start an animation after this spawner is gone.
void EffectSpawner::HookBoss() {
    for (auto* p : {bossPlayer1.get(), bossPlayer2.get(), bossPlayer3.get()}) {
        if (!p) continue;
        engine::Ref<EffectSpawner> self(this);
        p->onStart = [self](const engine::TrackEntry& e) {
            if (self) self->StartAnimation(e);
        };
    }
}

void EffectSpawner::HitBoss(engine::Vector3 startPos) {
    if (engine::GameObject* hit = MakeEffect(2, parent.get())) {
        Ulti::MoveTo(hit, startPos.xy(), engine::Vector2(0, 4.418f), kHitFlight, -2.2f);
        engine::Destroy(hit, kHitFlight);
    }
    Invoke([this] { HideHitEffect(); }, kHitDelay);
}

void EffectSpawner::HideHitEffect() {
    // The amount is read when the hit lands, not when it was launched. Health goes down before the
    // flinch below, so if this sets isWin, the flinch is already skipped.
    if (GameController* gc = GameController::action) gc->ReduceHealth(gc->reduceHealth);
    engine::Ref<engine::GameObject> marker = BossSet() == 1   ? hitEffect1
                                             : BossSet() == 2 ? hitEffect2
                                                              : hitEffect3;
    if (marker) marker->SetActive(false);
    BossGetHitAnimation();
}

void EffectSpawner::BossIdleMoveMent() {
    // After a win a delayed return to idle does nothing, so it cannot replace the animation
    // BossDieAnimation set.
    if (Won()) return;
    if (auto* p = BossPlayer()) p->SetAnimation(0, BossIdle(), true);
}

// A flinch starts only from idle, so a hit neither interrupts an attack nor restarts a flinch
// already playing.
void EffectSpawner::BossGetHitAnimation() {
    if (Won()) return;
    if (auto* p = BossPlayer())
        if (p->CurrentName() == BossIdle()) p->SetAnimation(0, BossGetHit(), false);
    Invoke([this] { BossIdleMoveMent(); }, kBackToIdle);
}

void EffectSpawner::BossAttackAnimation() {
    Log::Write("BossAttackAnimation");
    if (auto* p = BossPlayer())
        if (p->CurrentName() == BossIdle()) p->SetAnimation(0, BossAttack(), false);
}

void EffectSpawner::BossDieAnimation() {
    if (auto* p = BossPlayer()) p->SetAnimation(0, BossDie(), true);
}

// Runs for every animation a hooked player starts, and only the attack goes on to the crack. The
// idle that GlassBreak starts comes through here too and stops at the name check.
void EffectSpawner::StartAnimation(const engine::TrackEntry& trackEntry) {
    GameController* gc = GameController::action;
    if (!gc || !gc->isBossLevel) return;
    if (bossNumber < 1 || bossNumber > 3) return;
    if (trackEntry.animationName != BossAttack()) return;
    const float breaktime = bossNumber == 1   ? boss1BreakTime
                            : bossNumber == 2 ? boss2BreakTime
                                              : boss3BreakTime;
    CrackEnum = StartCoroutine(GlassBreak(breaktime));
}

// Timeline for a breaktime of 0.5: the crack appears at 0.5 s, idle is requested at 1.5 s and the
// crack goes at 2.3 s. Boss 3 waits 0.1 s instead of 1 s, so its crack shows for 0.9 s rather than
// 1.8 s.
engine::Task EffectSpawner::GlassBreak(float breaktime) {
    co_await engine::WaitForSeconds(breaktime);
    Log::Write("Breaking Glass , play sound");
    if (SoundController::Sound) SoundController::Sound->GlassBreak();
    engine::Ref<engine::GameObject> crack = bossNumber == 1   ? boss1Cracked
                                            : bossNumber == 2 ? boss2Cracked
                                            : bossNumber == 3 ? boss3Cracked
                                                              : nullptr;
    // The holder is found through the first boss's crack whichever boss attacks. It is switched on
    // as well, since a child of an inactive parent would not show.
    engine::Ref<engine::GameObject> cracks = boss1Cracked ? boss1Cracked->parent() : nullptr;
    if (cracks) cracks->SetActive(true);
    if (crack) crack->SetActive(true);
    co_await engine::WaitForSeconds(bossNumber == 3 ? 0.1f : 1.0f);
    Log::Write("bossidle");
    BossIdleMoveMent();
    co_await engine::WaitForSeconds(0.8f);
    Log::Write("hide crack");
    if (cracks) cracks->SetActive(false);
    if (crack) crack->SetActive(false);
}
