#pragma once
// The loading scene: fills its bar over 120 frames, then opens the home screen.
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

class LoadWaiting : public engine::Script<LoadWaiting> {
  public:
    static constexpr int kFrames = 120;
    static constexpr float kStep = 0.008333334f;  // 1/120 of the bar per frame
    engine::Ref<engine::UIImage> loadbar;

    void Awake() override;
    void Start() override;

  private:
    engine::Task Loading();
};
