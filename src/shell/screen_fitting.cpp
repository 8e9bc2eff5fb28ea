/*
 * Fits scene objects to the window by reading its size or the camera's view, then setting scale,
 * position or picture. The scaling components remember the original scale at start and multiply
 * from it each time, so repeated resizes do not add up. They check for a change late in each frame
 * and recompute only then.
 */
#include "shell/screen_fitting.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "progress/player_info.h"

using engine::Log;
using engine::Screen;

void MultiResolution::Start() {
    m_tranform = gameObject();
    original_ = m_tranform->localScale;
    setScale();
}

void MultiResolution::setScale() {
    width_ = Screen::width;
    height_ = Screen::height;
    // The width a 3:5 screen of this height would have. At 600 x 800 it is 480, so percentScale
    // becomes 1.25.
    baseRatio = (BASE_WIDTH / BASE_HEIGHT) * static_cast<float>(Screen::height);
    percentScale = static_cast<float>(Screen::width) / baseRatio;
    m_tranform->localScale = engine::Vector3(percentScale * original_.x, original_.y, 1.0f);
}

void MultiResolution::LateUpdate() {
    if (Screen::width != width_ || Screen::height != height_) setScale();
}

void Resolution::Start() {
    m_tranform = gameObject();
    original_ = m_tranform->localScale;
    setScale();
}

void Resolution::setScale() {
    width_ = Screen::width;
    height_ = Screen::height;
    baseRatio = (BASE_WIDTH / BASE_HEIGHT) * static_cast<float>(Screen::height);
    percentScale = static_cast<float>(Screen::width) / baseRatio;
    // A 3:5 screen must count as exactly 3:5, whatever float rounding makes of 480/800 * 800.
    if (percentScale >= 1.0f - 1e-5f) {
        m_tranform->localScale = original_;
        return;
    }
    // At 360 x 800 the factor is 0.75 on both axes.
    m_tranform->localScale = engine::Vector3(percentScale * original_.x, percentScale * original_.y, 1.0f);
}

void Resolution::LateUpdate() {
    if (Screen::width != width_ || Screen::height != height_) setScale();
}

void PopupSize::Start() {
    Log::Write("x - " + std::to_string(Screen::width / 2) + " y - " + std::to_string(Screen::height / 2));
    const int halfHeight = Screen::height / 2;  // whole pixels, as the pop-up has always sat
    gameObject()->localPosition = engine::Vector3(0, static_cast<float>(halfHeight), 0);
}

void SetBackground::Start() {
    const int index = PLayerInfo::BACKGROUND;
    // An index outside the list keeps the picture the object already has.
    if (index < 0 || index >= static_cast<int>(Background.size())) return;
    if (auto* r = gameObject()->GetComponent<engine::SpriteRenderer>())
        r->sprite = Background[static_cast<size_t>(index)];
    if (auto* img = gameObject()->GetComponent<engine::UIImage>())
        img->sprite = Background[static_cast<size_t>(index)];
}

void CoverScreen::Start() {
    original_ = gameObject()->localScale;
    Apply();
}

void CoverScreen::LateUpdate() {
    // Exact comparison works here, since unchanged inputs give the same float again.
    if (Factor() != factor_) Apply();
}

float CoverScreen::Factor() const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam || width <= 0 || height <= 0) return 1;
    const float across = 2 * cam->VisibleHalfWidth() / width;
    const float up = 2 * cam->VisibleHalfHeight() / height;
    // The larger ratio covers both directions. A view 8 wide and 10 high over a 6 x 10 picture
    // gives 1.33; the floor of 1 means it never shrinks.
    return std::max(1.0f, acrossOnly ? across : std::max(across, up));
}

void CoverScreen::Apply() {
    const float k = factor_ = Factor();
    gameObject()->localScale =
        engine::Vector3(original_.x * k, acrossOnly ? original_.y : original_.y * k, original_.z);
}
