#include "shell/autoplay/result_probe.h"

namespace autoplay {
// The clock and the rating come with the play rules; until then there is nothing to read.
int ProbeStars() {
    return 0;
}
double ProbeTimeLeft() {
    return 0;
}
}  // namespace autoplay
