#include "platform/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/time.h"

namespace engine {

float ScrollView::CanvasScale() const {
    const Canvas* c = CanvasOf(gameObject());
    const float s = c ? c->ScaleFactor() : 1.0f;
    return s > 0 ? s : 1.0f;
}

bool ScrollView::Blocked() const {
    CanvasGroup* g = blocker.get();
    return g && g->blocksRaycasts && g->gameObject()->activeInHierarchy();
}

bool ScrollView::MoveBy(float delta) {
    RectTransform* rt = content.get();
    if (!rt || delta == 0) return true;
    const float wanted = rt->anchoredPosition.y + delta;
    const float y = std::clamp(wanted, minY, maxY);
    if (y != rt->anchoredPosition.y) {
        rt->anchoredPosition.y = y;
        if (onValueChanged) onValueChanged();
    }
    return y == wanted;
}

void ScrollView::SetContentY(float y) {
    velocity_ = 0;
    if (RectTransform* rt = content.get()) MoveBy(std::clamp(y, minY, maxY) - rt->anchoredPosition.y);
}

void ScrollView::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (Blocked()) {
        // A pop-up over the view: the finger belongs to it, and a glide stops where it is.
        pressed_ = dragging_ = false;
        velocity_ = 0;
        return;
    }
    const float pointerY = Input::mousePosition().y;
    if (Input::GetMouseButtonDown(0)) {
        pressed_ = true;
        dragging_ = false;
        pressY_ = lastY_ = pointerY;
        velocity_ = 0;  // a finger on the screen catches a glide
    }
    if (pressed_ && Input::GetMouseButton(0)) {
        if (!dragging_ && std::fabs(pointerY - pressY_) >= dragThreshold) {
            dragging_ = true;
            lastY_ = pointerY;
        }
        if (dragging_) {
            const float delta = (pointerY - lastY_) / CanvasScale();
            lastY_ = pointerY;
            MoveBy(delta);
            if (dt > 0) velocity_ += (delta / dt - velocity_) * std::min(1.0f, dt * 10);
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        // A press that never dragged leaves no glide behind.
        if (!dragging_) velocity_ = 0;
        pressed_ = dragging_ = false;
    }
    if (const float wheel = Input::mouseScrollDelta(); wheel != 0 && !dragging_) {
        // Wheel up shows what lies above: the content goes down. The push glides about
        // `wheelStep` per line at the chosen deceleration.
        velocity_ -= wheel * wheelStep * -std::log(decelerationRate);
    }
    if (!dragging_ && velocity_ != 0 && dt > 0) {
        if (!MoveBy(velocity_ * dt)) velocity_ = 0;
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_) < 1) velocity_ = 0;
    }
}

}  // namespace engine
