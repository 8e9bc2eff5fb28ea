#pragma once
// The red glass over the screen: a match switches its animator on, and the event at the end
// of its clip switches it off again.
#include <string>

#include "platform/animation.h"
#include "platform/game_object.h"

class glass : public engine::Script<glass> {
  public:
    engine::Ref<engine::Animator> amin;
    void DisableAnimator();
    void OnAnimationEvent(const std::string& name) override;
};
