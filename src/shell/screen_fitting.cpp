#include "shell/screen_fitting.h"

#include <cmath>
#include <sstream>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "progress/player_info.h"

using engine::Log;
using engine::Screen;

namespace {
std::string Str(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

namespace fitting {

double RoundedAspect(int width, int height) {
    if (width <= 0) return 0;
    const double r = static_cast<double>(height) / width * 100.0;
    const double lower = std::floor(r);
    const double frac = r - lower;
    double rounded = lower;
    if (frac > 0.5 + 1e-9)
        rounded = lower + 1;
    else if (std::fabs(frac - 0.5) <= 1e-9)
        rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return rounded / 100.0;
}

void TallScreenFix() {
    const double r = RoundedAspect(Screen::width, Screen::height);
    Log::Write("Aspect ratio if " + Str(r));
    if (r < 2.0) {
        Log::Write("Normal screen ");
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    Log::Write("aspect ration before " + Str(cam->aspect()));
    cam->SetAspect(0.4864865f);
    Log::Write("aspect ration after " + Str(cam->aspect()));
    Log::Write("Xtra Large screen ");
}

}  // namespace fitting

void MultiResolution::Start() {
    m_tranform = gameObject();
    original_ = m_tranform->localScale;
    setScale();
}

void MultiResolution::setScale() {
    width_ = Screen::width;
    height_ = Screen::height;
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
    m_tranform->localScale = engine::Vector3(percentScale * original_.x, percentScale * original_.y, 1.0f);
}

void Resolution::LateUpdate() {
    if (Screen::width != width_ || Screen::height != height_) setScale();
}

void PopupSize::Start() {
    Log::Write("x - " + std::to_string(Screen::width / 2) + " y - " + std::to_string(Screen::height / 2));
    gameObject()->localPosition = engine::Vector3(0, static_cast<float>(Screen::height / 2), 0);
}

void SetBackground::Start() {
    const int index = PLayerInfo::BACKGROUND;
    if (index < 0 || index >= static_cast<int>(Background.size())) return;
    if (auto* r = gameObject()->GetComponent<engine::SpriteRenderer>())
        r->sprite = Background[static_cast<size_t>(index)];
    if (auto* img = gameObject()->GetComponent<engine::UIImage>())
        img->sprite = Background[static_cast<size_t>(index)];
}
