#pragma once
#include "shell/autoplay/autoplay.h"

namespace engine {
class Engine;
}

namespace autoplay {
// Plays the play scene now loaded to its end (or a frame limit) and reports how it went.
Result PlayLoadedLevel(engine::Engine& engine, int level, unsigned long long seed,
                       PlayerKind player = PlayerKind::Expert);
}  // namespace autoplay
