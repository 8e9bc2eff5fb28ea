#pragma once
// The levels that teach the game, drawn by hand, and the Classic board.

#include "level_design/grid.h"

namespace levelgen {

inline constexpr int kHandMadeLevels = 9;

// Levels 1 to kHandMadeLevels.
LevelData HandMadeLevel(int level);

LevelData ClassicBoard();

}  // namespace levelgen
