#pragma once
// The scene components of screen fitting: two scaling components against the 480 x 800
// reference, pop-up placement, the play background and the cover of world backgrounds. The
// fit itself (scale, viewport, the tall-screen fix) is worked out in platform/screen_fit.h,
// which the cameras and canvases use; these components only follow it.
#include <vector>

#include "platform/game_object.h"
#include "platform/sprite.h"

// Stretches or narrows its object across in proportion to the screen's width against 3:5.
class MultiResolution : public engine::Script<MultiResolution> {
  public:
    static constexpr float BASE_WIDTH = 480.0f;
    static constexpr float BASE_HEIGHT = 800.0f;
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

// Grows a world picture centred on the camera evenly until it covers the whole window, bars
// included, and follows resizes. With `acrossOnly` it grows only across (a strip that tiles
// from top to bottom, like the map's background).
class CoverScreen : public engine::Script<CoverScreen> {
  public:
    bool acrossOnly = false;
    // The picture's size in world units at scale 1 (the part that must cover).
    float width = 6.0f, height = 10.0f;
    void Start() override;
    void LateUpdate() override;
    // The factor the object's original scale is multiplied by for the window as it is now.
    [[nodiscard]] float Factor() const;

  private:
    void Apply();
    engine::Vector3 original_{1, 1, 1};
    float factor_ = 0;
};
