#pragma once
// Delayed calls for the outside services, on real (unscaled) time: a service answers while
// game time stands still (on the pause panel, under a full-screen advert).
#include <functional>

#include "platform/game_object.h"

namespace services {

// Calls `fn` once `seconds` of real time have passed (at the earliest on the next frame).
void AfterRealSeconds(float seconds, std::function<void()> fn);
// Forgets every pending call (tests).
void ResetServiceClock();

// The persistent object that runs the calls; made with the first one.
class ServiceClock : public engine::Script<ServiceClock> {
  public:
    void Update() override;
};

}  // namespace services
