// The end of a level: the win and lose sequences, the interstitial rule and the end-screen
// controls.
#include "match/game_controller/game_controller.h"
#include "match/jewel_obj.h"
#include "match/jewel_spawner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "progress/camera_movement.h"
#include "progress/player_info.h"
#include "progress/scene_actions.h"
#include "rules/timer.h"
#include "rules/win_ui.h"
#include "services/ad_controller.h"
#include "sound/sound_controller.h"

namespace {
// The persistent scene-action controller; the play scene makes one if none exists yet. Leaving
// the play scene from a panel always runs the next scene at normal speed.
SceneActions& SceneAction() {
    engine::Time::timeScale = 1;
    return *LiveSceneActions();
}
}  // namespace

using engine::Log;

namespace {
// The star's or boss's send-off before the characters come on, how long the win or lose
// characters stay before their panel, and how long the board takes to freeze on a loss.
constexpr float kWinCelebration = 3;
constexpr float kEndAnimation = 5;
constexpr float kFreeze = 0.75f;
}  // namespace

void Timer::DisableJewel(bool spareStar) {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return;
    JewelObj* star = GameController::action ? GameController::action->JewelStar.get() : nullptr;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (JewelObj* j = sp->JewelGribScript[x][y].get())
                if (!spareStar || j != star) j->JewelDisable();
}

void Timer::Win() {
    GameController* gc = GameController::action;
    if (!gc) return;
    // A level ends once: a star landing or a boss hit after the loss (or a second win) is
    // too late and changes nothing.
    if (gc->isWin || State() == GameState::LOST) {
        Log::Write("Win ignored: the level has already ended");
        return;
    }
    gc->isWin = true;
    SetState(GameState::WIN);
    HideWatchVid();
    gc->Block.Set(BlockReason::LevelEnd, true);
    // The progress is stored now, not when the win screen opens 8 s later: a game closed in
    // between keeps the win.
    if (::WinUI* screen = WinUI ? WinUI->GetComponent<::WinUI>() : nullptr) {
        screen->Record();
    } else {
        ::WinUI record;
        record.Record();
    }
    StartCoroutine(WinSequence());
    Log::Write("WIN");
}

engine::Task Timer::WinSequence() {
    DisableJewel(true);
    GameController* gc = GameController::action;
    if (gc && gc->isBossLevel) {
        Log::Write("Boss Level ");
    } else if (gc && gc->JewelStar) {
        engine::GameObject* star = gc->JewelStar->gameObject();
        if (EffectSpawner::effect) EffectSpawner::effect->StarWinEffect(star->WorldPosition());
        if (star->ChildCount() > 0) star->Child(0)->SetActive(false);
    }
    if (SoundController::Sound) SoundController::Sound->Win();
    co_await engine::WaitForSeconds(kWinCelebration);
    AnimateView = StartCoroutine(WinCharacters());
}

engine::Task Timer::WinCharacters() {
    if (AdController::controller) AdController::controller->RequestNativeExpressAdView();
    Show(WinAnimationUI, true);
    Show(StarsUIWin, true);
    co_await engine::WaitForSeconds(kEndAnimation);
    Show(WinAnimationUI, false);
    Show(WinUI, true);
    showFullAds();
}

void Timer::Lost() {
    // A level ends once: a won level (or a Classic level-up) is not lost afterwards, and a
    // second loss does not run the lose screens twice.
    if (State() == GameState::WIN || (GameController::action && GameController::action->isWin)) return;
    if (LoseAnimateviewRoutine.Valid()) return;
    SetState(GameState::LOST);
    HideWatchVid();
    GameController::BlockBoard(BlockReason::LevelEnd, true);
    if (EffectSpawner::effect && PLayerInfo::Info) EffectSpawner::effect->SetScore(PLayerInfo::Info->Score);
    StartCoroutine(FreezeBoard());
    if (SoundController::Sound) SoundController::Sound->Lose();
    Log::Write("LOSE");
    LoseAnimateviewRoutine = StartCoroutine(LoseSequence());
}

engine::Task Timer::FreezeBoard() {
    DisableJewel(false);
    co_await engine::WaitForSeconds(kFreeze);
}

engine::Task Timer::LoseSequence() {
    Log::Write("ILOSE");
    if (AdController::controller) AdController::controller->RequestNativeExpressAdView();
    Show(LoseAnimationUI, true);
    Show(StarsUILose, true);
    co_await engine::WaitForSeconds(kEndAnimation);
    Show(LoseAnimationUI, false);
    Show(LoseUI, true);
    showFullAds();
}

void Timer::showFullAds() {
    if (State() == GameState::LOST)
        StopCoroutine(LoseAnimateviewRoutine);
    else
        StopCoroutine(AnimateView);
    const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
    if (level > 3) {
        Log::Write("Showing Ad");
        AdController* ads = AdController::controller;
        if (!ads) return;
        if (ads->facebookOn && InGameFBAd::instance)
            InGameFBAd::instance->ShowFBInterstitial();
        else
            ads->ShowAdmobInterstitial();
    } else {
        Log::Write("Add will be showing after 10 level");
    }
}

namespace {
void HideEndAdverts() {
    if (!AdController::controller) return;
    AdController::controller->HideNativeAdmob();
    AdController::controller->HideAdmobBanner();
}
}  // namespace

void Timer::Restart() {
    if (PLayerInfo::MODE != PLayerInfo::MODE_ARCADE) {
        SceneAction().ClassicScene(1);
        return;
    }
    if (PLayerInfo::Info) PLayerInfo::Info->Score = 0;
    SceneAction().ArcadeScene(PLayerInfo::MapPlayer);
    HideEndAdverts();
}

void Timer::Home() {
    SceneAction().SelectMap(PLayerInfo::MODE);
    HideEndAdverts();
}

void Timer::Next() {
    HideEndAdverts();
    SceneAction().SelectMap(1);
    const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 720;
    CameraMovement::StarPointMoveIndex = level < 720 ? level : -1;
}
