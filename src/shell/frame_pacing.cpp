#include "shell/frame_pacing.h"

#include <algorithm>

namespace shell {

int FramePacing::TakeSteps(double& pending) const {
    // A hair under a whole step counts as one: real time is never an exact multiple.
    const int owed = std::min(maxSteps_, static_cast<int>(pending / kStep + 0.05));
    pending -= owed * kStep;
    if (owed == maxSteps_ || pending < 0) pending = 0;
    return owed;
}

void FramePacing::AfterStep(const Step& step) {
    woken_ = false;
    sinceInput_ = step.input ? 0 : sinceInput_ + kStep;
    moving_ = step.moving;
    sinceDraw_ += kStep;
    if (step.input) stillFor_ = 0;
    if (step.drawn) {
        // The steps since the last drawing were still if this one shows nothing new.
        stillFor_ = step.changed ? 0 : stillFor_ + sinceDraw_;
        sinceDraw_ = 0;
    }
}

void FramePacing::SceneChanged() {
    sinceInput_ = std::max(sinceInput_, kCalmAfter);
}

double FramePacing::SleepFor(double untilTimedEvent, double pending) {
    double sleep = 0;
    if (woken_)
        sleep = 0;
    else if (Still())
        sleep = std::min(kLongestSleep, untilTimedEvent) - pending;
    else if (Calm())
        sleep = std::min(kAmbientStepsPerDraw * kStep, untilTimedEvent) - pending;
    // Less than a step is not worth a sleep of its own: the frame pacing waits that long.
    if (sleep <= kStep) sleep = 0;
    // Steps owed after a sleep of the loop's own choosing are all run; only a stall drops some.
    maxSteps_ = kMaxCatchUp + (sleep > 0 ? static_cast<int>(sleep / kStep) + 1 : 0);
    return sleep;
}

}  // namespace shell
