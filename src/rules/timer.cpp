// The level clock, the continue-by-advert offer and pause.
#include "rules/timer.h"

#include <cstdio>

#include "match/game_controller/game_controller.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/time.h"
#include "progress/setting_keys.h"
#include "rules/star_move.h"
#include "services/ad_controller.h"
#include "sound/sound_controller.h"

using engine::Log;

// A new session starts with the full clock.
static_assert(PlaySession::TimerState{}.GameTime == Timer::MAX_TIME);

void Timer::Awake() {
    timer = this;
    GameTime = MAX_TIME;
}

void Timer::OnDestroy() {
    // A newer clock may have taken the pointer already; only the current one clears it.
    if (timer == this) timer = nullptr;
}

int Timer::State() {
    return GameController::action ? GameController::action->GameState : GameState::LOST;
}

void Timer::SetState(int state) {
    if (GameController::action) GameController::action->GameState = state;
}

void Timer::Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void Timer::TimeTick(bool) {
    // Any earlier loop is stopped first, as two loops would take two seconds off per tick.
    StopCoroutine(TimerRoutine);
    TimerRoutine = StartCoroutine(ClockSequence());
}

// Each pass takes one second off, shows the result and waits a tick. The first pass runs without a
// wait, so 270 shows as 4:29 at once; 0:00 stays up for one tick before the next pass ends the
// level.
engine::Task Timer::ClockSequence() {
    for (;;) {
        if (GameTime <= 0) {
            if (State() == GameState::PAUSE) {
                // Paused in the last second: the clock waits; Resume ends the level.
                Log::Write("WatchAd is on");
                ShowClock();
                co_await engine::WaitForSeconds(CLOCK_TICK);
                continue;
            }
            Log::Write("GameOver! Coroutine");
            // Acts only in PLAYING; in a level already decided the loop just ends here.
            TimeUp();
            GameTime = 0;
            co_return;
        }
        // An open offer or a state other than PLAYING holds the time but keeps the loop alive, so
        // counting goes on by itself afterwards.
        const bool offerOpen = AdController::controller && AdController::controller->isRewardAd;
        if (offerOpen || State() != GameState::PLAYING)
            Log::Write("WatchAd is on");
        else
            GameTime -= 1;
        ShowClock();
        co_await engine::WaitForSeconds(CLOCK_TICK);
    }
}

// Seconds are padded to two digits: 125 gives 2 minutes and 125 - 120 = 5, shown as 2:05.
std::string Timer::ClockText(int seconds) {
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", minutes, seconds - 60 * minutes);
    return buf;
}

void Timer::ShowClock() {
    const std::string text = ClockText(GameTime);
    if (timerText) {
        timerText->text = text;
        if (!timerText->gameObject()->activeSelf()) timerText->gameObject()->SetActive(true);
    }
    if (watchAdTimeText) watchAdTimeText->text = text;
}

void Timer::TimeUp() {
    if (State() != GameState::PLAYING) return;
    // LOST is set before Lost runs, so a second call returns at the check above and the level is
    // lost only once.
    SetState(GameState::LOST);
    GameTime = 0;
    Lost();
}

void Timer::AddTime(int timeToAdd) {
    GameTime += timeToAdd;
    Log::Write("Gametime after watch ad " + std::to_string(GameTime));
    ShowClock();
}

// Ends a level whose time ran out while play was held. Callers set PLAYING first; with time left
// it does nothing. The loop is stopped so that it does not find the same zero again.
void Timer::EndIfOutOfTime() {
    if (GameTime > 0 || State() != GameState::PLAYING) return;
    Log::Write("GameOver! Coroutine");
    StopCoroutine(TimerRoutine);
    TimeUp();
    GameTime = 0;
}

void Timer::ShowWatchVid() {
    if (State() != GameState::PLAYING) return;
    GameController::BlockBoard(BlockReason::Offer, true);
    Show(watchAdUI, true);
    if (AdController::controller) {
        // This flag is what makes ClockSequence hold the time while the offer is open.
        AdController::controller->isRewardAd = true;
        // The clock is looked up when the reward arrives, not captured, so a reward that comes
        // after the clock is destroyed adds nothing.
        AdController::controller->onReward = [] {
            if (Timer::timer) Timer::timer->AddTime(Timer::CONTINUE_SECONDS);
        };
    }
    ShowClock();
}

void Timer::ShowRewardAd() {
    if (AdController::controller) AdController::controller->showRewardVideo();
}

// Clearing the flag lets the clock count again from its next tick.
void Timer::HideWatchVid() {
    GameController::BlockBoard(BlockReason::Offer, false);
    Show(watchAdUI, false);
    if (AdController::controller) AdController::controller->isRewardAd = false;
}

// The click sounds even when the pause is refused, which happens in any state but PLAYING.
void Timer::Pause() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (State() != GameState::PLAYING) return;
    SetState(GameState::PAUSE);
    GameController::BlockBoard(BlockReason::Pause, true);
    Show(PauseUI, true);
    if (AdController::controller) AdController::controller->RequestNativeExpressAdViewPause();
    engine::Time::timeScale = 0;
}

void Timer::Resume() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (State() != GameState::PAUSE) return;
    // The back key resumes too: with the star instruction open it closes the instruction
    // instead, so the panel never stays up over a running game.
    if (StarMove::InstructionShown()) {
        // Star instruction and pause menu share the PAUSE state, so the open panel decides which
        // of them is closed.
        StarMove::CloseInstructionPanel();
        return;
    }
    SetState(GameState::PLAYING);
    engine::Time::timeScale = 1;
    if (AdController::controller) AdController::controller->HideNativeAdmob();
    GameController::BlockBoard(BlockReason::Pause, false);
    Show(PauseUI, false);
    // Comes last, after the pause panel and its board block are gone, because it may start the
    // losing sequence.
    EndIfOutOfTime();
}

void Timer::Music() {
    // 1 = muted; the play scene's music switch flips it like the menus' switch does.
    engine::Settings().SetInt(KEY_MUSIC, engine::Settings().GetInt(KEY_MUSIC, 0) == 1 ? 0 : 1);
}

void Timer::Sound() {}
