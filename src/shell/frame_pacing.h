#pragma once
// How the window's loop spends real time. The game always steps in fixed frames of 1/60 s (as
// in headless runs, so a game plays the same whatever the machine does); what this decides is
// how long the loop may sleep between batches of steps and which step of a batch is drawn.
//
// - Lively (input in the last few seconds, or a sequence stepping every frame: a fall, a
//   deal, a swap): a batch every 1/60 s.
// - Calm (no input for a while and nothing stepping): what still moves is ambient (characters
//   breathing, a hint pulsing, the map's marker bobbing, the clock). The loop wakes at the
//   ambient rate, runs the steps it owes and draws the last of them. A new scene starts calm:
//   the input that led to it was the old scene's, and its deal is lively while it runs.
// - Still (the frames drawn for a while showed nothing new): the loop sleeps until the next
//   timed event (a sequence's wait, a delayed call; the clock's next second is one) or input,
//   at most kLongestSleep, since a behaviour that counts time in its own Update (a hint's
//   countdown) is not a timed event.
// Input wakes the loop at once in every state and brings back the lively rate. Sequences that
// only count time (marked by their wait) keep nothing lively.
//
// Pure bookkeeping with no clock of its own, so that it is tested step by step.
#include "platform/animation.h"

namespace shell {

class FramePacing {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    // After a stall (the machine busy, a window drag), at most this many steps are caught up
    // in one go and the rest of the time is dropped, so the game never races to catch up.
    static constexpr int kMaxCatchUp = 8;
    // Seconds without input before the loop drops to the ambient rate.
    static constexpr double kCalmAfter = 3.0;
    // The ambient rate: a drawing for every new pose of the ambient loops (ten a second, every
    // sixth step; see engine::kAmbientPosesPerSecond).
    static constexpr int kAmbientStepsPerDraw = 60 / engine::kAmbientPosesPerSecond;
    static_assert(kAmbientStepsPerDraw * engine::kAmbientPosesPerSecond == 60,
                  "an ambient pose lasts a whole number of steps");
    // Game seconds of drawn frames that showed nothing new before the screen counts as still.
    static constexpr double kStillAfter = 0.5;
    // The longest sleep on a still screen.
    static constexpr double kLongestSleep = 0.5;

    // The steps to run now for `pending` seconds of real time not yet stepped; takes their
    // time off `pending` (and drops what is left after a stall).
    [[nodiscard]] int TakeSteps(double& pending) const;
    // Only the last step of a batch is drawn: the ones before it are already in the past.
    [[nodiscard]] static bool DrawsStep(int index, int owed) { return index == owed - 1; }
    // What a step did, as the loop tells it after each one.
    struct Step {
        bool input = false;    // it read input
        bool drawn = false;    // it was drawn
        bool changed = false;  // its drawing showed something new
        bool moving = false;   // a sequence (not one that only counts time) steps every frame
    };
    void AfterStep(const Step& step);
    // A new scene came on: the input before it no longer keeps the screen lively.
    void SceneChanged();
    // The loop was woken by an event before its sleep was over: the next batch comes at the
    // lively rate, whatever the event turns out to be.
    void WokenEarly() { woken_ = true; }
    // How long to sleep after a batch, in seconds (0: only pace to the next 1/60 s), given the
    // seconds until the next timed event (in real time) and the real time already owed.
    // Also sets how many steps the next batch may catch up: all the steps of a sleep the loop
    // chose, but only kMaxCatchUp after a stall.
    [[nodiscard]] double SleepFor(double untilTimedEvent, double pending);

    [[nodiscard]] bool Calm() const { return sinceInput_ >= kCalmAfter && !moving_; }
    [[nodiscard]] bool Still() const { return stillFor_ >= kStillAfter - 1e-9; }

  private:
    // No input yet: a screen that opens without a touch is calm unless something moves.
    double sinceInput_ = kCalmAfter;
    bool moving_ = false;
    double stillFor_ = 0;
    double sinceDraw_ = 0;
    int maxSteps_ = kMaxCatchUp;
    bool woken_ = false;
};

}  // namespace shell
