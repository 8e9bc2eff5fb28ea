#pragma once
// A readable picture of what the bot sees, for looking into levels it loses. Set
// TORMALIN_AUTOPLAY_TRACE=N to have the driver print the board every N seconds of play.
#include <string>

#include "shell/autoplay/board_view.h"

namespace autoplay {

// Seconds between two pictures, or 0 when tracing is off.
[[nodiscard]] double TraceEvery();

// Nine lines, top row first: per cell a jewel letter (a-f kinds, * star, C colour, . none),
// then the layers left (digit) or the obstacle (L lock, I ice); "  " for a hole.
[[nodiscard]] std::string Picture(const BoardView& view);

}  // namespace autoplay
