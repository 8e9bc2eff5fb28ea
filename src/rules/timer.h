#pragma once
// The level clock, pause, the continue-by-advert offer, the Classic score bar and level-up,
// and the win and lose sequences of the end of a level.
#include "board/play_session.h"
#include "match/game_state.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class Timer : public engine::Script<Timer> {
  public:
    // Game-state codes, held in GameController::action->GameState.
    using GameState = GameStates;
    static constexpr int ClassicBaseScore = 5000;
    // The level clock: 4:30 at most, one second a tick; a watched video buys five more.
    static constexpr int MAX_TIME = 270;
    static constexpr float CLOCK_TICK = 1;
    static constexpr int CONTINUE_SECONDS = 5;

    static inline Timer*& timer = playSession.timer.timer;
    // Seconds left on the level clock (the level reader sets it while the board is read).
    static inline int& GameTime = playSession.timer.GameTime;

    // The "no more moves" notice of the play scene.
    engine::Ref<engine::GameObject> Nomove;
    engine::Ref<engine::UIText> timerText;
    engine::Ref<engine::UIText> watchAdTimeText;
    engine::Ref<engine::GameObject> PauseUI;
    engine::Ref<engine::GameObject> watchAdUI;
    engine::Ref<engine::GameObject> WinAnimationUI;
    engine::Ref<engine::GameObject> LoseAnimationUI;
    engine::Ref<engine::GameObject> StarsUIWin;
    engine::Ref<engine::GameObject> StarsUILose;
    engine::Ref<engine::GameObject> WinUI;
    engine::Ref<engine::GameObject> LoseUI;
    engine::Ref<engine::UIImage> Timebar;  // Classic score bar

    engine::Coroutine TimerRoutine;
    engine::Coroutine AnimateView;
    engine::Coroutine LoseAnimateviewRoutine;
    int ScoreStack = 0;
    bool startplus = false;

    void Awake() override;
    void OnDestroy() override;

    // The game state (LOST when there is no play controller, so nothing counts by mistake).
    [[nodiscard]] static int State();
    static void SetState(int state);

    // Clock.
    void TimeTick(bool b);
    engine::Task ClockSequence();
    void TimeUp();
    void AddTime(int timeToAdd);
    // "{0:0}:{1:00}" of the seconds left; a negative time reads 0:00.
    [[nodiscard]] static std::string ClockText(int seconds);
    void ShowClock();

    // Continue-by-advert offer.
    void ShowWatchVid();
    void ShowRewardAd();
    void HideWatchVid();

    // Pause.
    void Pause();
    void Resume();
    void Music();
    void Sound();

    // End of level.
    void DisableJewel(bool spareStar);
    void Win();
    engine::Task WinSequence();
    engine::Task WinCharacters();
    void Lost();
    engine::Task FreezeBoard();
    engine::Task LoseSequence();
    void showFullAds();
    void Restart();
    void Home();
    void Next();

    // Classic score bar and level-up.
    void ScoreBarProcess(int score);
    engine::Task ScoreBar();
    void ClassicLvUp();
    engine::Task ClassicLevelUp();

    // Play resumed (pause or star instruction closed) with the clock already out: the level
    // ends now, as the tick that found it at 0 would have done in play.
    void EndIfOutOfTime();

  private:
    static void Show(const engine::Ref<engine::GameObject>& o, bool on);
};
