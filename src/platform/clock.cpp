#include "platform/clock.h"

#include <chrono>
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif

namespace engine {

double SteadySeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) {
#if defined(__EMSCRIPTEN__)
    (void)seconds;  // the browser's page never blocks: nothing in the web build waits so
#else
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
#endif
}

}  // namespace engine
