// How the window's loop paces itself: the steps owed for the real time that passed, which
// step of a batch is drawn, and how long to sleep when lively (input, or sequences stepping
// every frame), calm (ambient rate) or still (until the next timed event). Stepped by hand,
// no clock.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/frame_pacing.h"

using shell::FramePacing;

namespace {

constexpr double kStep = FramePacing::kStep;
constexpr double kNothingDue = 1e9;

// Runs a batch of `steps` steps the way the loop does: only the last is drawn, and `changed`
// says whether that drawing showed anything new; `moving`, whether a sequence stepped every
// frame through it.
void Batch(FramePacing& pacing, int steps, bool changed, bool input = false, bool moving = false) {
    for (int i = 0; i < steps; ++i) {
        const bool drawn = FramePacing::DrawsStep(i, steps);
        pacing.AfterStep({input && i == 0, drawn, drawn && changed, moving});
    }
}

// The player touched the screen a while ago (the calm period), and things keep moving.
FramePacing CalmAndMoving() {
    FramePacing pacing;
    Batch(pacing, 1, true, true);
    const int steps = static_cast<int>(FramePacing::kCalmAfter / kStep) + 1;
    for (int i = 0; i < steps; ++i) Batch(pacing, 1, true);
    return pacing;
}

TEST(FramePacing, StepsOwedTakeTheirTimeAndAStallDropsWhatIsBeyondTheCatchUp) {
    struct Case {
        double pending;
        int steps;
        double left;
    };
    const Case cases[] = {
        {0.0, 0, 0.0},
        {0.5 * kStep, 0, 0.5 * kStep},
        {0.97 * kStep, 1, 0.0},  // a hair under a step counts as one; the debt is never negative
        {2.5 * kStep, 2, 0.5 * kStep},
        {1.0, FramePacing::kMaxCatchUp, 0.0},  // a stall of a second: the rest is dropped
    };
    for (const Case& c : cases) {
        FramePacing pacing;
        double pending = c.pending;
        EXPECT_EQ(pacing.TakeSteps(pending), c.steps) << c.pending;
        EXPECT_NEAR(pending, c.left, 1e-12) << c.pending;
    }
}

TEST(FramePacing, OnlyTheLastStepOfABatchIsDrawn) {
    EXPECT_TRUE(FramePacing::DrawsStep(0, 1));
    EXPECT_FALSE(FramePacing::DrawsStep(0, 6));
    EXPECT_FALSE(FramePacing::DrawsStep(4, 6));
    EXPECT_TRUE(FramePacing::DrawsStep(5, 6));
}

TEST(FramePacing, ALivelyScreenSleepsOnlyToTheNextStep) {
    FramePacing pacing;
    Batch(pacing, 1, true, true);
    EXPECT_FALSE(pacing.Calm());
    EXPECT_EQ(pacing.SleepFor(kNothingDue, 0), 0.0);
    // Just short of the calm period a moving screen is still drawn every step.
    for (int i = 0; i < static_cast<int>(FramePacing::kCalmAfter / kStep) - 2; ++i) Batch(pacing, 1, true);
    EXPECT_FALSE(pacing.Calm());
    EXPECT_EQ(pacing.SleepFor(kNothingDue, 0), 0.0);
}

TEST(FramePacing, ACalmScreenWakesAtTheAmbientRateOrForTheNextTimedEvent) {
    FramePacing pacing = CalmAndMoving();
    ASSERT_TRUE(pacing.Calm());
    ASSERT_FALSE(pacing.Still());
    const double period = FramePacing::kAmbientStepsPerDraw * kStep;
    EXPECT_NEAR(pacing.SleepFor(kNothingDue, 0), period, 1e-12);
    // Part of a step already owed comes off the sleep.
    EXPECT_NEAR(pacing.SleepFor(kNothingDue, 0.004), period - 0.004, 1e-12);
    // The clock's next second comes before the next ambient drawing: wake for it.
    EXPECT_NEAR(pacing.SleepFor(0.05, 0.004), 0.046, 1e-12);
    // Due within a step: no sleep of its own, the step comes at the lively pace.
    EXPECT_EQ(pacing.SleepFor(0.01, 0), 0.0);
    // After the sleep, all the steps it covered are run, not only the stall's catch-up.
    ASSERT_GT(pacing.SleepFor(kNothingDue, 0), 0.0);
    double pending = period;
    EXPECT_EQ(pacing.TakeSteps(pending), FramePacing::kAmbientStepsPerDraw);
}

TEST(FramePacing, AStillScreenSleepsUntilTheNextTimedEventAndLooksAgainWithinTheLongestSleep) {
    FramePacing pacing = CalmAndMoving();
    const int batches =
        static_cast<int>(std::lround(FramePacing::kStillAfter / (FramePacing::kAmbientStepsPerDraw * kStep)));
    for (int i = 0; i < batches - 1; ++i) Batch(pacing, FramePacing::kAmbientStepsPerDraw, false);
    EXPECT_FALSE(pacing.Still()) << "not yet: a moment without change is not stillness";
    Batch(pacing, FramePacing::kAmbientStepsPerDraw, false);
    ASSERT_TRUE(pacing.Still());
    EXPECT_NEAR(pacing.SleepFor(kNothingDue, 0), FramePacing::kLongestSleep, 1e-12);
    EXPECT_NEAR(pacing.SleepFor(0.3, 0.01), 0.29, 1e-12);
    // A long sleep's steps are all caught up, and the one drawing after them shows something
    // new: back to the ambient rate, not the still screen's sleep.
    ASSERT_GT(pacing.SleepFor(kNothingDue, 0), 0.0);
    double pending = FramePacing::kLongestSleep;
    const int steps = pacing.TakeSteps(pending);
    EXPECT_EQ(steps, std::lround(FramePacing::kLongestSleep / kStep));
    Batch(pacing, steps, true);
    EXPECT_FALSE(pacing.Still());
    EXPECT_NEAR(pacing.SleepFor(kNothingDue, 0), FramePacing::kAmbientStepsPerDraw * kStep, 1e-12);
}

TEST(FramePacing, AStillScreenRightAfterInputIsStillWithoutWaitingForCalm) {
    FramePacing pacing;
    Batch(pacing, 1, true, true);
    for (long i = 0; i < std::lround(FramePacing::kStillAfter / kStep); ++i) Batch(pacing, 1, false);
    EXPECT_FALSE(pacing.Calm());
    EXPECT_TRUE(pacing.Still());
    EXPECT_NEAR(pacing.SleepFor(0.2, 0), 0.2, 1e-12);
}

TEST(FramePacing, InputOrAnEarlyWakeBringsBackTheLivelyRateAtOnce) {
    FramePacing pacing = CalmAndMoving();
    for (int i = 0; i < 20; ++i) Batch(pacing, FramePacing::kAmbientStepsPerDraw, false);
    ASSERT_TRUE(pacing.Still());
    // Woken by an event: the next batch comes at the lively rate before any step saw it.
    pacing.WokenEarly();
    EXPECT_EQ(pacing.SleepFor(kNothingDue, 0), 0.0);
    // The event was nothing the game reads (a window event): back to sleeping after a step.
    Batch(pacing, 1, false);
    EXPECT_GT(pacing.SleepFor(kNothingDue, 0), 0.0);
    // The event was input: lively, and neither calm nor still.
    pacing.WokenEarly();
    Batch(pacing, 1, false, true);
    EXPECT_FALSE(pacing.Calm());
    EXPECT_FALSE(pacing.Still());
    EXPECT_EQ(pacing.SleepFor(kNothingDue, 0), 0.0);
}

// What the loop does after a batch, by what the screen has seen: the sleep for a screen that
// opened without input, with and without a sequence stepping every frame (a deal, a fall), a
// scene that came after a tap, and input a moment ago. `untilDue` is the next timed event.
TEST(FramePacing, SequencesSteppingKeepTheScreenLivelyAndANewSceneStartsCalm) {
    const double ambient = FramePacing::kAmbientStepsPerDraw * kStep;
    enum class Before { Nothing, TapThenNewScene, TapOnThisScene };
    struct Case {
        const char* what;
        Before before;
        bool moving;  // the batch's last step had a sequence stepping every frame
        double untilDue;
        double sleep;
    };
    const Case cases[] = {
        {"opened without input, nothing stepping", Before::Nothing, false, kNothingDue, ambient},
        {"opened without input, the clock's second first", Before::Nothing, false, 0.05, 0.05},
        {"opened without input, the deal falling", Before::Nothing, true, kNothingDue, 0},
        {"a tap led here, nothing stepping", Before::TapThenNewScene, false, kNothingDue, ambient},
        {"a tap led here, the deal falling", Before::TapThenNewScene, true, kNothingDue, 0},
        {"a tap on this scene, nothing stepping", Before::TapOnThisScene, false, kNothingDue, 0},
        {"a tap on this scene, a fall", Before::TapOnThisScene, true, kNothingDue, 0},
    };
    for (const Case& c : cases) {
        FramePacing pacing;
        if (c.before != Before::Nothing) Batch(pacing, 1, true, true);
        if (c.before == Before::TapThenNewScene) pacing.SceneChanged();
        Batch(pacing, 1, true, false, c.moving);
        EXPECT_NEAR(pacing.SleepFor(c.untilDue, 0), c.sleep, 1e-12) << c.what;
        EXPECT_EQ(pacing.Calm(), c.sleep > 0) << c.what;
    }
}

TEST(FramePacing, WhenTheLastSteppingSequenceEndsTheNextBatchComesAtTheAmbientRate) {
    FramePacing pacing;
    // A deal: every step drawn and new while it falls, for a second.
    for (int i = 0; i < 60; ++i) {
        Batch(pacing, 1, true, false, true);
        ASSERT_EQ(pacing.SleepFor(kNothingDue, 0), 0.0) << "step " << i;
    }
    // It has landed; the characters still breathe.
    Batch(pacing, 1, true, false, false);
    EXPECT_NEAR(pacing.SleepFor(kNothingDue, 0), FramePacing::kAmbientStepsPerDraw * kStep, 1e-12);
    // A sequence that starts stepping inside a batch but is over by its last step keeps
    // nothing lively: what counts is the state the batch ends in.
    for (int i = 0; i < FramePacing::kAmbientStepsPerDraw; ++i)
        pacing.AfterStep({false, i == FramePacing::kAmbientStepsPerDraw - 1, true, i < 2});
    EXPECT_TRUE(pacing.Calm());
    // One that is still stepping at its end brings back the lively rate.
    Batch(pacing, FramePacing::kAmbientStepsPerDraw, true, false, true);
    EXPECT_EQ(pacing.SleepFor(kNothingDue, 0), 0.0);
}

}  // namespace
