// The level clock: its text, the loss at 0:00, pause at the last second, the time power and
// the continue-by-advert offer.
#include "rules_fixture.h"

using namespace rules_test;
using P = Timer::GameState;

TEST(ClockText, MinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{270, "4:30"}, {269, "4:29"}, {65, "1:05"},
                                                 {9, "0:09"},   {0, "0:00"},   {-3, "0:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(Timer::ClockText(seconds), text) << seconds;
}

using Clock = RulesScene;

TEST_F(Clock, FirstTickCountsOnlyWhenAlreadyPlaying) {
    Timer::GameTime = 270;
    timer->TimeTick(true);
    EXPECT_EQ(timerText->text, "4:29");

    Timer::GameTime = 270;
    gc->GameState = P::PAUSE;
    timer->TimeTick(true);
    EXPECT_EQ(timerText->text, "4:30");
}

TEST_F(Clock, ZeroShowsForASecondThenTheLevelIsLost) {
    Timer::GameTime = 2;
    timer->TimeTick(true);
    EXPECT_EQ(timerText->text, "0:01");
    RunSeconds(1.05f);
    EXPECT_EQ(timerText->text, "0:00");
    EXPECT_EQ(State(), P::PLAYING);
    RunSeconds(0.9f);
    EXPECT_EQ(State(), P::PLAYING);
    RunSeconds(0.2f);
    EXPECT_EQ(State(), P::LOST);
    EXPECT_EQ(Timer::GameTime, 0);
    EXPECT_EQ(timerText->text, "0:00");
    EXPECT_TRUE(noSelect->activeSelf());
    RunSeconds(5.2f);
    EXPECT_TRUE(Shown("LoseUI"));
    EXPECT_FALSE(Shown("LoseAnimationUI"));
}

TEST_F(Clock, StandsStillWhilePausedOrOfferOpenAndLogsIt) {
    Timer::GameTime = 100;
    timer->TimeTick(true);
    timer->Pause();
    EXPECT_EQ(State(), P::PAUSE);
    EXPECT_TRUE(Shown("PauseUI"));
    EXPECT_EQ(engine::Time::timeScale, 0);
    Run(300);
    EXPECT_EQ(Timer::GameTime, 99);
    timer->Resume();
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(Shown("PauseUI"));
    EXPECT_FALSE(noSelect->activeSelf());

    timer->ShowWatchVid();
    (void)engine::Log::TakeRecent();
    RunSeconds(3.1f);
    EXPECT_TRUE(Logged(engine::Log::TakeRecent(), "WatchAd is on"));
    EXPECT_EQ(Timer::GameTime, 99);
    EXPECT_EQ(timerText->text, "1:39");
}

// Paused during the last second: the level must not go on without a clock.
TEST_F(Clock, ClockOutWhilePausedEndsTheLevelOnResume) {
    Timer::GameTime = 1;
    timer->TimeTick(true);  // 0:00
    timer->Pause();
    engine::Time::timeScale = 1;  // let the clock's wait pass while still paused
    RunSeconds(3);
    engine::Time::timeScale = 0;
    EXPECT_EQ(State(), P::PAUSE);
    timer->Resume();
    EXPECT_EQ(State(), P::LOST);
    RunSeconds(5.2f);
    EXPECT_TRUE(Shown("LoseUI"));
}

TEST_F(Clock, PauseAndResumeOnlyFromTheirStates) {
    gc->GameState = P::WIN;
    timer->Pause();
    EXPECT_EQ(State(), P::WIN);
    EXPECT_FALSE(Shown("PauseUI"));
    timer->ShowWatchVid();
    EXPECT_FALSE(Shown("watchAdUI"));
    EXPECT_FALSE(ads->isRewardAd);
    gc->GameState = P::PLAYING;
    timer->Resume();
    EXPECT_EQ(State(), P::PLAYING);
}

TEST_F(Clock, TimePowerStepsOnceAFrameUpTo22AndNeverPast270) {
    struct Case {
        int start, frames, expected;
    };
    const Case cases[] = {{100, 0, 101},  {100, 10, 111}, {100, 30, 122}, {260, 9, 270},
                          {260, 30, 270}, {270, 5, 270},  {280, 1, 270}};
    for (const Case& c : cases) {
        Timer::GameTime = c.start;
        gc->StartCoroutine(gc->TimeInc());
        Run(c.frames);
        EXPECT_EQ(Timer::GameTime, c.expected) << c.start << " after " << c.frames;
        Run(30);
    }
}

TEST_F(Clock, TimePowerPaysOutWhilePaused) {
    Timer::GameTime = 100;
    timer->Pause();
    gc->StartCoroutine(gc->TimeInc());
    Run(25);
    EXPECT_EQ(Timer::GameTime, 122);
}

TEST_F(Clock, OnlyAClipWatchedToItsEndAddsFiveSecondsOnce) {
    Timer::GameTime = 12;
    timer->TimeTick(true);  // 0:11
    timer->ShowWatchVid();
    EXPECT_TRUE(Shown("watchAdUI"));
    EXPECT_TRUE(noSelect->activeSelf());
    // Closed after three of its six seconds: no time.
    timer->ShowRewardAd();
    timer->ShowRewardAd();  // the clip is already playing: nothing more
    RunSeconds(3);
    ASSERT_TRUE(::ads::CloseShownAdvert());
    Run(2);
    EXPECT_EQ(Timer::GameTime, 11);
    // The next clip loads; watched to its end and closed, it pays 5 s, once.
    RunSeconds(1);
    timer->ShowRewardAd();
    RunSeconds(::ads::kHouseClipSeconds + 0.2f);
    EXPECT_EQ(Timer::GameTime, 11);  // the reward waits for the close
    ASSERT_TRUE(::ads::CloseShownAdvert());
    Run(2);
    EXPECT_EQ(Timer::GameTime, 16);
    EXPECT_FALSE(::ads::CloseShownAdvert());
    RunSeconds(2);
    EXPECT_EQ(Timer::GameTime, 16);  // the offer still stops the clock
    timer->HideWatchVid();
    EXPECT_FALSE(Shown("watchAdUI"));
    EXPECT_FALSE(ads->isRewardAd);
    RunSeconds(1.02f);
    EXPECT_LT(Timer::GameTime, 16);
}

TEST_F(Clock, NoVideoReadyGivesNoTimeAndAVideoAfterTheOfferGivesNone) {
    Timer::GameTime = 50;
    timer->ShowWatchVid();
    ::ads::SetHouseLoadsFail(true);
    ads->buildRewardVideo();
    RunSeconds(1);
    EXPECT_EQ(ads->rewardBasedVideo->State(), ::ads::AdState::Failed);
    timer->ShowRewardAd();
    Run(2);
    EXPECT_FALSE(::ads::CloseShownAdvert());
    EXPECT_EQ(Timer::GameTime, 50);
    // A clip shown while the offer is open but closed after the offer was hidden pays nothing.
    ::ads::SetHouseLoadsFail(false);
    ads->buildRewardVideo();
    RunSeconds(1);
    timer->ShowRewardAd();
    RunSeconds(::ads::kHouseClipSeconds + 0.2f);
    timer->HideWatchVid();
    ASSERT_TRUE(::ads::CloseShownAdvert());
    Run(2);
    EXPECT_EQ(Timer::GameTime, 50);
}
