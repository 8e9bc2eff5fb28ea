#pragma once
// A vertical scroll view: the pointer drags `content` (its anchored y, in canvas units) up and
// down between two limits; a released drag glides on with inertia and the mouse wheel pushes
// it. Whoever follows the content (a camera, say) listens to `onValueChanged`.
#include <functional>

#include "platform/game_object.h"
#include "platform/ui.h"

namespace engine {

class ScrollView : public Script<ScrollView> {
  public:
    Ref<RectTransform> content;
    float minY = 0, maxY = 0;         // limits of the content's anchored y
    float decelerationRate = 0.135f;  // share of the glide speed left after one second
    float dragThreshold = 8;          // pixels the pointer must travel before a press drags
    float wheelStep = 144;            // canvas units one wheel line glides
    // While this group is shown and blocks touches, the view neither drags nor glides.
    Ref<CanvasGroup> blocker;
    std::function<void()> onValueChanged;

    void Update() override;

    // Moves the content to `y` (kept within the limits) and stops any glide.
    void SetContentY(float y);
    void StopMovement() { velocity_ = 0; }
    [[nodiscard]] bool dragging() const { return dragging_; }
    [[nodiscard]] float velocity() const { return velocity_; }

  private:
    // Moves by `delta` canvas units; false when a limit held it back.
    bool MoveBy(float delta);
    [[nodiscard]] bool Blocked() const;
    [[nodiscard]] float CanvasScale() const;

    bool pressed_ = false;
    bool dragging_ = false;
    float pressY_ = 0;
    float lastY_ = 0;
    float velocity_ = 0;  // canvas units per second
};

}  // namespace engine
