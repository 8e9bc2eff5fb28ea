// Timed sequences: waits in game time, frames and end of frame, stopping, and lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"

using namespace engine;

namespace {

// Coroutines are started on a component and the engine is stepped by hand in frames of 1/60 s,
// after which the tests read what the sequences wrote. The sequence functions below write into a
// log or a counter through a pointer, so its target has to live for as long as frames are run. The
// fixture gives each test a reset engine with one scene, one object and one Recorder that owns the
// sequences. Frame numbers in the checks follow from the step: a time in seconds times 60 is the
// number of frames.
constexpr float kDt = 1.0f / 60.0f;

class Recorder : public Script<Recorder> {
  public:
    std::vector<std::string>* log = nullptr;
};

Task WaitSeconds(std::vector<std::string>* log, float s) {
    log->push_back("begin");
    co_await WaitForSeconds(s);
    log->push_back("after " + std::to_string(Time::frameCount));
}

// The first step is logged at the start, in frame 0, and the next two in frames 1 and 2. Frame 3
// wakes it only to end the loop.
Task FrameSteps(std::vector<std::string>* log) {
    for (int i = 0; i < 3; ++i) {
        log->push_back("step " + std::to_string(Time::frameCount));
        co_await WaitForFrame();
    }
}

Task EndOfFrame(std::vector<std::string>* log) {
    co_await WaitForEndOfFrame();
    log->push_back("eof " + std::to_string(Time::frameCount));
}

Task Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await WaitForSeconds(0.1f);
    log->push_back("child end");
}

Task Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log);
    log->push_back("parent end");
}

// Counts before it waits, so the counter is already 1 when StartCoroutine returns and is n + 1
// after n frames.
Task Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await WaitForFrame();
    }
}

// A countdown kept by hand: it only counts time, every frame.
Task Countdown(float* left) {
    while (*left > 0) {
        *left -= Time::deltaTime;
        co_await WaitForTimeOnlyFrame();
    }
}

// Counts time for a while, then moves something every frame for `frames` frames.
Task CountThenStep(int* stepped, int frames) {
    // The first of the three waits begins at the start, so the loop is left in the third frame,
    // and that same frame does the first step.
    for (int i = 0; i < 3; ++i) co_await WaitForTimeOnlyFrame();
    for (int i = 0; i < frames; ++i) {
        ++*stepped;
        co_await WaitForFrame();
    }
}

class SequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine is reached through one global call, so what an earlier test left has to be
        // cleared before the scene is set up.
        ResetEngine();
        TheEngine().RegisterScene("Test", [](Scene&) {});
        TheEngine().LoadSceneNow("Test");
        holder = TheEngine().scene().CreateRoot("holder");
        rec = holder->AddComponent<Recorder>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) TheEngine().Frame(kDt);
    }
    std::vector<std::string> log;
    GameObject* holder = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(SequenceTest, RunsToItsFirstWaitAtOnceAndResumesAfterTheGameTime) {
    rec->StartCoroutine(WaitSeconds(&log, 0.5f));
    ASSERT_EQ(log, std::vector<std::string>{"begin"});
    Run(29);
    EXPECT_EQ(log.size(), 1u) << "0.5 s is 30 frames of 1/60 s";
    Run(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "after 30");
}

TEST_F(SequenceTest, WaitsInSecondsStandStillAtTimeScaleZeroButFrameWaitsDoNot) {
    rec->StartCoroutine(WaitSeconds(&log, 0.1f));
    int frames = 0;
    rec->StartCoroutine(Forever(&frames));
    // Only the wait in seconds depends on the scale: Forever goes from 1 to 101 in these 100
    // frames, while none of the 0.1 s passes.
    Time::timeScale = 0;
    Run(100);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(frames, 101);
    Time::timeScale = 1;
    Run(6);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SequenceTest, FrameWaitResumesOncePerFrameAndEndOfFrameInTheSameFrame) {
    rec->StartCoroutine(FrameSteps(&log));
    Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"step 0", "step 1", "step 2"}));
    log.clear();
    Run(1);  // frame 4 begins; an end-of-frame wait started now ends with this frame
    // Frame 4 is over when this starts, so the next end of frame is that of frame 5.
    rec->StartCoroutine(EndOfFrame(&log));
    Run(1);
    EXPECT_EQ(log, std::vector<std::string>{"eof 5"});
}

TEST_F(SequenceTest, AChildSequenceRunsToItsEndBeforeTheParentGoesOn) {
    rec->StartCoroutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // The child's 0.1 s ends in the 6th frame, and the parent must go on in that same frame, as no
    // other is run.
    Run(6);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(log[2], "child end");
}

TEST_F(SequenceTest, StoppingByHandleOrAllEndsWithoutRunningMore) {
    int a = 0, b = 0;
    Coroutine ha = rec->StartCoroutine(Forever(&a));
    rec->StartCoroutine(Forever(&b));
    Run(2);
    rec->StopCoroutine(ha);
    // a stays at 1 + 2 = 3, while b, not stopped, reaches 1 + 2 + 2 = 5.
    Run(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    rec->StopAllCoroutines();
    Run(2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(TheEngine().RunningCount(), 0u);
    rec->StopCoroutine(ha);  // a stale handle is harmless
}

TEST_F(SequenceTest, EndsWithItsObjectAndWhenTheObjectIsSwitchedOffButNotWhenDisabled) {
    int n = 0;
    rec->StartCoroutine(Forever(&n));
    rec->enabled = false;
    Run(2);
    EXPECT_EQ(n, 3) << "disabling the behaviour leaves its sequences running";
    holder->SetActive(false);
    Run(2);
    EXPECT_EQ(n, 3);
    // Switching on again must not revive the ended sequence: n goes from 3 to 4 at the new start
    // and to 5 in the next frame, where a revived one would make it 6.
    holder->SetActive(true);
    rec->StartCoroutine(Forever(&n));
    Destroy(holder);
    Run(3);
    EXPECT_EQ(n, 5) << "ran once at start and once in the frame that destroyed the object";
    EXPECT_EQ(TheEngine().RunningCount(), 0u);
}

TEST_F(SequenceTest, StoppingItselfInsideItsOwnStepIsSafe) {
    int steps = 0;
    // The pointers are passed as arguments because a coroutine keeps copies of its parameters,
    // while captures would lie in the temporary lambda, which is gone after this statement.
    rec->StartCoroutine([](Recorder* r, int* n) -> Task {
        ++*n;
        co_await WaitForFrame();
        // The body still runs on to its next co_await, so the count gets to 2; the last increment
        // is never reached.
        r->StopAllCoroutines();
        ++*n;
        co_await WaitForFrame();
        ++*n;
    }(rec, &steps));
    Run(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(TheEngine().RunningCount(), 0u);
}

TEST_F(SequenceTest, InvokeCallsAfterTheDelayUnlessTheObjectIsGone) {
    int calls = 0;
    rec->Invoke([&] { ++calls; }, 0.25f);
    Run(14);
    EXPECT_EQ(calls, 0);
    Run(1);
    EXPECT_EQ(calls, 1);
    rec->Invoke([&] { ++calls; }, 0.1f);
    Destroy(holder);
    Run(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, NestedChildrenThatFinishAtOnceComplete) {
    struct Chain {
        static Task Link(int depth, int* reached) {
            if (depth == 0) {
                ++*reached;
                co_return;
            }
            co_await Link(depth - 1, reached);
        }
    };
    int reached = 0;
    // Each link waits for the one below it and none waits for time, so the whole depth of 2000 has
    // to be reached by the end of one frame.
    rec->StartCoroutine(Chain::Link(2000, &reached));
    Run(1);
    EXPECT_EQ(reached, 1);
}

// What the window's loop sleeps by: the real time to the nearest timed wait, delayed call or
// delayed deletion (frame waits are not timed events), with the time scale taken in.
TEST_F(SequenceTest, TheNextTimedEventIsTheNearestWaitCallOrDeletionInRealTime) {
    constexpr double kNever = 1e8;
    EXPECT_GT(TheEngine().SecondsUntilNextTimedEvent(), kNever) << "nothing waits";

    rec->StartCoroutine(WaitSeconds(&log, 1.0f));
    TheEngine().Invoke(
        rec, [] {}, 0.4f);
    Destroy(TheEngine().scene().CreateRoot("goes"), 0.7f);
    EXPECT_NEAR(TheEngine().SecondsUntilNextTimedEvent(), 0.4, 1e-6);
    // After 0.5 s the deletion set for 0.7 s is 0.2 s away; after 0.75 s the wait of 1 s is 0.25 s
    // away, which at half speed takes 0.5 s of real time.
    Run(30);  // 0.5 s: the call is made
    EXPECT_NEAR(TheEngine().SecondsUntilNextTimedEvent(), 0.2, 1e-4) << "then the deletion";
    Run(15);
    EXPECT_NEAR(TheEngine().SecondsUntilNextTimedEvent(), 0.25, 1e-4) << "then the wait";
    Time::timeScale = 0.5f;
    EXPECT_NEAR(TheEngine().SecondsUntilNextTimedEvent(), 0.5, 1e-4) << "at half speed, twice as far";
    Time::timeScale = 0;
    EXPECT_GT(TheEngine().SecondsUntilNextTimedEvent(), kNever) << "paused: game-time waits never come";
    Time::timeScale = 1;

    int frames = 0;
    rec->StartCoroutine(Forever(&frames));
    rec->StartCoroutine(EndOfFrame(&log));
    EXPECT_NEAR(TheEngine().SecondsUntilNextTimedEvent(), 0.25, 1e-4) << "a frame wait is no timed event";

    TheEngine().LoadScene("Test");
    EXPECT_EQ(TheEngine().SecondsUntilNextTimedEvent(), 0) << "a scene change is due at once";
}

// Whether the window keeps the lively rate for the sequences: those that step every frame
// (a frame or end-of-frame wait) count, those that only count time, wait in seconds or wait
// for a child do not; a time-only wait counts time like any frame wait.
TEST_F(SequenceTest, SequencesSteppingEveryFrameAreTheOnesNotMarkedAsOnlyCountingTime) {
    EXPECT_FALSE(TheEngine().SequencesStepping()) << "nothing runs";

    float left = 0.5f;
    rec->StartCoroutine(Countdown(&left));
    rec->StartCoroutine(WaitSeconds(&log, 1.0f));
    rec->StartCoroutine(Parent(&log));  // waits for its child, which waits in seconds
    Run(3);
    EXPECT_FALSE(TheEngine().SequencesStepping()) << "a countdown, a timed wait and a parent";
    EXPECT_NEAR(left, 0.5f - 3 * kDt, 1e-5f) << "the countdown ran every frame";
    Run(30);
    EXPECT_LE(left, 0.0f) << "and ended on time";

    int stepped = 0;
    const Coroutine mover = rec->StartCoroutine(CountThenStep(&stepped, 4));
    EXPECT_FALSE(TheEngine().SequencesStepping()) << "still counting time";
    Run(3);
    EXPECT_TRUE(TheEngine().SequencesStepping()) << "the same sequence now moves things each frame";
    // Steps 2 and 3 of 4 are made here, so the sequence is still in its loop when it is stopped
    // below.
    Run(2);
    EXPECT_TRUE(TheEngine().SequencesStepping());
    TheEngine().Stop(mover);
    EXPECT_FALSE(TheEngine().SequencesStepping()) << "stopped";

    rec->StartCoroutine(EndOfFrame(&log));
    EXPECT_TRUE(TheEngine().SequencesStepping()) << "an end-of-frame wait steps with the frame";
    Run(1);
    EXPECT_FALSE(TheEngine().SequencesStepping());

    int frames = 0;
    rec->StartCoroutine(Forever(&frames));
    EXPECT_TRUE(TheEngine().SequencesStepping());
    holder->SetActive(false);
    EXPECT_FALSE(TheEngine().SequencesStepping()) << "switched off with its object";
}

}  // namespace
