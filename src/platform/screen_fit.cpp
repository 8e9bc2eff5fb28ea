/*
 * Fits a design-sized layout into a window with one uniform scale, and classes a window as tall by
 * its rounded height-to-width ratio. The functions that take sizes depend on their arguments
 * alone; the others read Screen on each call, so a resize needs no cache refreshed.
 */
#include "platform/screen_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/renderers.h"

namespace engine {

ScreenFit FitScreen(int w, int h, float designW, float designH) {
    ScreenFit f;
    f.width = std::max(1, w);
    f.height = std::max(1, h);
    // The smaller ratio wins so that both sides fit: 1080 x 2340 gives min(2.25, 2.925) = 2.25,
    // hence a 1080 x 1800 viewport at y = 270.
    f.scale = std::min(static_cast<float>(f.width) / designW, static_cast<float>(f.height) / designH);
    f.w = designW * f.scale;
    f.h = designH * f.scale;
    f.x = (static_cast<float>(f.width) - f.w) / 2;
    f.y = (static_cast<float>(f.height) - f.h) / 2;
    return f;
}

ScreenFit CurrentScreenFit() {
    return FitScreen(Screen::width, Screen::height);
}

float ScreenRatio(int width, int height) {
    if (width <= 0) return 0;
    const double r = static_cast<double>(height) / width;
    // Rounding comes before the 2.0 test, so 1000 x 1996 (1.996) already counts as tall.
    return static_cast<float>(std::nearbyint(r * 100.0) / 100.0);  // ties to even
}

bool IsTallScreen(int width, int height) {
    return ScreenRatio(width, height) >= 2.0f;
}

namespace {
std::string Str(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void FitTallScreen() {
    const float r = ScreenRatio(Screen::width, Screen::height);
    Log::Write("Aspect ratio if " + Str(r));
    Camera* cam = Camera::main();
    if (cam) cam->fitTallScreens = true;
    if (r < 2.0f) {
        Log::Write("Normal screen ");
        return;
    }
    if (cam) {
        cam->fitTallScreens = false;
        Log::Write("aspect ration before " + Str(cam->aspect()));
        cam->fitTallScreens = true;
        Log::Write("aspect ration after " + Str(cam->aspect()));
    }
    Log::Write("Xtra Large screen ");
}

}  // namespace engine
