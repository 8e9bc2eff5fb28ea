#pragma once
// Fitting the portrait layout to the screen: the tall-screen camera fix, two scaling
// components against the 480 x 800 reference, pop-up placement and the play background.
#include <vector>

#include "platform/game_object.h"
#include "platform/sprite.h"

namespace fitting {
// Screen height over width rounded to two places, halves to even.
[[nodiscard]] double RoundedAspect(int width, int height);
// On screens at least twice as tall as wide, gives the main camera an 18:37 projection.
void TallScreenFix();
}  // namespace fitting

// Stretches or narrows its object across in proportion to the screen's width against 3:5.
class MultiResolution : public engine::Script<MultiResolution> {
  public:
    static inline float BASE_WIDTH = 480.0f;
    static inline float BASE_HEIGHT = 800.0f;
    engine::GameObject* m_tranform = nullptr;
    float baseRatio = 0;
    float percentScale = 1;
    void Start() override;
    void LateUpdate() override;  // follows a resized window
    void setScale();

  private:
    engine::Vector3 original_{1, 1, 1};
    int width_ = 0, height_ = 0;
};

// Shrinks its object evenly on screens narrower than 3:5; wider screens leave it alone.
class Resolution : public engine::Script<Resolution> {
  public:
    float BASE_WIDTH = 480.0f;
    float BASE_HEIGHT = 800.0f;
    engine::GameObject* m_tranform = nullptr;
    float baseRatio = 0;
    float percentScale = 1;
    void Start() override;
    void LateUpdate() override;
    void setScale();

  private:
    engine::Vector3 original_{1, 1, 1};
    int width_ = 0, height_ = 0;
};

// Places a pop-up half the screen height above its parent's origin.
class PopupSize : public engine::Script<PopupSize> {
  public:
    void Start() override;
};

// Shows the play background chosen by the level's progress record.
class SetBackground : public engine::Script<SetBackground> {
  public:
    std::vector<engine::SpritePtr> Background;
    void Start() override;
};
