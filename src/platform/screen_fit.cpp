#include "platform/screen_fit.h"

#include <cmath>
#include <sstream>

#include "platform/input.h"
#include "platform/log.h"

namespace engine {

float ScreenRatio(int width, int height) {
    if (width <= 0) return 0;
    const double r = static_cast<double>(height) / width;
    return static_cast<float>(std::nearbyint(r * 100.0) / 100.0);  // ties to even
}

void FitTallScreen() {
    const float r = ScreenRatio(engine::Screen::width, engine::Screen::height);
    std::ostringstream line;
    line << "Aspect ratio if " << r;
    engine::Log::Write(line.str());
    engine::Log::Write(r < 2.0f ? "Normal screen " : "Xtra Large screen ");
}

}  // namespace engine
