// Which scenery and characters a level shows, and the players' and bubble's reactions.
#include <string>

#include "match/game_controller/game_controller.h"
#include "platform/log.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "sound/sound_controller.h"

using engine::Log;

namespace {
// A null reference is skipped, so a scene that leaves out a piece of scenery can still be set up.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void Show(const engine::Ref<engine::SkeletonAnimation>& p, bool on) {
    if (p && p->gameObject()) p->gameObject()->SetActive(on);
}
}  // namespace

// Without a controller the level counts as a normal one. Each branch also switches off the other
// branch's scenery, so the result doesn't depend on what the scene had active.
void EffectSpawner::CharacterSetup() {
    GameController* gc = GameController::action;
    if (gc && gc->isBossLevel) {
        Show(NormalLevel, false);
        Show(smallBgNormal1, false);
        Show(smallBgNormal2, false);
        Show(sliderObject, true);
        const int n = BossSet();
        Show(n == 1 ? SmallBg1 : n == 2 ? SmallBg2 : SmallBg3, true);
        if (engine::SkeletonAnimation* boss = BossPlayer()) {
            if (boss->gameObject()) boss->gameObject()->SetActive(true);
            // The handlers hold a Ref and test it before each call, so an animation event that
            // arrives after this object has gone does nothing.
            engine::Ref<EffectSpawner> self(this);
            boss->onEvent = [self](const engine::TrackEntry& e, const std::string& event) {
                if (self) self->BossEvent(e, event);
            };
            boss->onStart = [self](const engine::TrackEntry& e) {
                if (self) self->StartAnimation(e);
            };
            boss->onEnd = nullptr;
        }
    } else {
        // Level 1 stands in when no map record is set. Level 7 gives 7 % 3 = 1 and shows
        // smallBgNormal1, level 8 gives 2 and shows smallBgNormal2; a multiple of 3 leaves both as
        // they are.
        const int levelNumber = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
        const int r = levelNumber % 3;
        if (r == 2) {
            Show(smallBgNormal2, true);
            Show(smallBgNormal1, false);
            Log::Write("normal Level number modulo 2 - ");
        } else if (r == 1) {
            Show(smallBgNormal1, true);
            Show(smallBgNormal2, false);
            Log::Write("normal Level number modulo 1 - ");
        }
        Show(SmallBg1, false);
        Show(SmallBg2, false);
        Show(SmallBg3, false);
        Show(NormalLevel, true);
        if (Energy && Energy->gameObject() && Energy->gameObject()->parent())
            Energy->gameObject()->parent()->SetActive(true);
        Show(sliderObject, false);
        Show(bossPlayer1, false);
        Show(bossPlayer2, false);
        Show(bossPlayer3, false);
        PlayerIdle();
    }
    if (MusicController::Music)
        MusicController::Music->BG_play(GameController::action && GameController::action->isBossLevel);
}

void EffectSpawner::BossEvent(const engine::TrackEntry& entry, const std::string& event) {
    // Our skeleton events carry no integer of their own; it reads as 0.
    Log::Write(std::to_string(entry.trackIndex) + " " + entry.animationName + ": event " + event + ", 0");
}

// The idle loop is queued on track 0, not set, so it follows the running animation instead of
// cutting it off.
void EffectSpawner::PlayerIdle() {
    if (Player1) Player1->AddAnimation(0, p1Idle, true, 0);
    if (Player2) Player2->AddAnimation(0, p2Idle, true, 0);
}

// A player moves only out of idle, so jewels scored in quick succession don't restart a movement
// that is still playing. The delayed PlayerIdle is requested on each call, even when neither
// player moved.
void EffectSpawner::PlayersMovement() {
    if (Player1 && Player1->CurrentName() == p1Idle) Player1->SetAnimation(0, p1Movement, false);
    if (Player2 && Player2->CurrentName() == p2Idle) Player2->SetAnimation(0, p2Movement, false);
    Invoke([this] { PlayerIdle(); }, 1.0f);
}

void EffectSpawner::BubblePlayerAnimation() {
    if (!BubblePlayer) return;
    BubblePlayer->SetAnimation(0, BubbleMovement, false);
    BubblePlayer->AddAnimation(0, BubbleIdle, true, 0);
}
