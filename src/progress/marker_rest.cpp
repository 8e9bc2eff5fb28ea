#include "progress/marker_rest.h"

#include <cmath>

#include "platform/animation.h"
#include "platform/input.h"
#include "platform/time.h"

using namespace engine;

void MarkerRest::Awake() {
    restY_ = gameObject()->localPosition.y;
}

void MarkerRest::Update() {
    auto* anim = gameObject()->GetComponent<Animation>();
    if (!anim) return;
    if (Input::AnyEventThisFrame()) {
        quiet_ = 0;
        if (resting_) {
            resting_ = false;
            anim->Play(clip);
        }
        return;
    }
    quiet_ += Time::unscaledDeltaTime;
    if (!anim->IsPlaying(clip)) return;
    resting_ = false;  // played again by someone else (the marker's travel)
    // The loop starts and ends on the button: stop as it comes round, and stand exactly there.
    const float phase = cycle > 0 ? std::fmod(anim->CurrentTime(), cycle) : 0.0f;
    const bool cameRound = phase < lastPhase_;
    lastPhase_ = phase;
    if (quiet_ < kRestAfter || !cameRound) return;
    anim->Stop();
    gameObject()->localPosition.y = restY_;
    resting_ = true;
}
