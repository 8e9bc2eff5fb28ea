#include "level_design/first_levels.h"

#include <array>

#include "level_design/difficulty.h"

namespace levelgen {
namespace {

// Top row first, as the files are written. Each board brings in one new thing.
constexpr std::array<const char*, kHandMadeLevels> kBoards = {
    // 1: a full board and three single layers in the middle.
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 2 2 2 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n",
    // 2: the first outline, and a diamond of single layers.
    "0 1 1 1 1 1 0\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 2 1 1 1\n"
    "1 1 2 1 2 1 1\n"
    "1 2 1 1 1 2 1\n"
    "1 1 2 1 2 1 1\n"
    "1 1 1 2 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "0 1 1 1 1 1 0\n",
    // 3: the first boss, on a full board.
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n",
    // 4: double layers in a ring, and the first holes.
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 0 1 1 1 0 1\n"
    "1 1 3 3 3 1 1\n"
    "1 1 3 1 3 1 1\n"
    "1 1 3 3 3 1 1\n"
    "1 0 1 1 1 0 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n",
    // 5: ice on its own; the layers wait under it.
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 15 1 1 1 15 1\n"
    "1 1 25 25 25 1 1\n"
    "1 15 1 1 1 15 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n",
    // 6: a boss on a board with its corners cut.
    "0 0 1 1 1 0 0\n"
    "0 1 1 1 1 1 0\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "0 1 1 1 1 1 0\n"
    "0 0 1 1 1 0 0\n",
    // 7: triple layers at the heart of a cross.
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 2 1 1 1\n"
    "0 1 2 4 2 1 0\n"
    "0 1 1 2 1 1 0\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n",
    // 8: locks on their own; the columns under them fill once they break.
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 14 1 1 1 14 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 2 24 2 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n",
    // 9: a boss behind a little ice, with a window in the middle.
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 15 1 15 1 1\n"
    "1 1 1 0 1 1 1\n"
    "1 1 1 0 1 1 1\n"
    "1 1 1 0 1 1 1\n"
    "1 1 15 1 15 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n",
};

// Classic has no star and no end but the clock, so its board is plain: a wide, open field
// with only the corners rounded off.
constexpr const char* kClassic =
    "0 1 1 1 1 1 0\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1\n"
    "0 1 1 1 1 1 0\n";

}  // namespace

LevelData HandMadeLevel(int level) {
    LevelData data;
    data.grid = GridFromRows(kBoards[level - 1]);
    if (IsBossLevel(level)) data.boss = BossFor(level, data.grid);
    return data;
}

LevelData ClassicBoard() {
    return {GridFromRows(kClassic), std::nullopt};
}

}  // namespace levelgen
