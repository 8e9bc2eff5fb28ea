#pragma once
// Where layers, ice and locks go. A pattern picks cells of the board in a shape the player can
// read (a block, stripes, a ring, a cross, a checker, diagonals, a band of rows, a mirrored
// scatter), aiming at a count.

#include <vector>

#include "level_design/grid.h"
#include "level_design/level_rng.h"

namespace levelgen {

struct Pos {
    int x;
    int y;
    bool operator==(const Pos&) const = default;
};

enum class Pattern { kBlock, kStripes, kRing, kCross, kChecker, kDiagonals, kBand, kMirrorScatter };

using PosMask = std::array<std::array<bool, kRows>, kColumns>;

// Cells permitted by `allowed` that `pattern` picks. The count is near `target` but not exact,
// except for kMirrorScatter, which matches it within one (mirrored pairs).
std::vector<Pos> PickCells(Pattern pattern, int target, LevelRng& rng, const PosMask& allowed);

// Tries random patterns and keeps the first whose count is within a third of `target`;
// falls back to a mirrored scatter.
std::vector<Pos> PickPatterned(int target, LevelRng& rng, const PosMask& allowed);

// The cells of `grid` for which allowed(x, y) holds.
template <typename Allowed>
PosMask MaskOf(const Grid& grid, Allowed allowed) {
    PosMask m{};
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) m[x][y] = grid[x][y] != 0 && allowed(x, y);
    return m;
}

}  // namespace levelgen
