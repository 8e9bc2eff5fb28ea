#pragma once
// What the fall and match rules allow on a layout, worked out without playing it.
//
// Jewels fall over holes but never through a lock, and new jewels only come in above the
// highest lock of a column. Locks and ice break when a side neighbour's jewel is removed, and
// a jewel can only be removed by a match when it sits on a line of three cells. SettleObstacles
// runs these rules to a fixed point: which obstacles can ever be broken, and which cells can
// ever be filled and cleared. It ignores powers, so what it finds possible really is.

#include "level_design/grid.h"

namespace levelgen {

using CellMask = std::array<std::array<bool, kRows>, kColumns>;

// True when (x, y) is a cell lying on three cells in a row (horizontal) or in a column, with
// no hole between them. Obstacles are not looked at.
bool OnHorizontalLine(const Grid& grid, int x, int y);
bool OnVerticalLine(const Grid& grid, int x, int y);
inline bool OnLine(const Grid& grid, int x, int y) {
    return OnHorizontalLine(grid, x, y) || OnVerticalLine(grid, x, y);
}

// Cells that hold a jewel when the level starts: every cell from the highest lock of its
// column up to the top, or the whole column when it has no lock.
CellMask StartingFill(const Grid& grid);

struct Settled {
    CellMask fillable{};        // can ever receive a jewel
    CellMask clearable{};       // can ever be removed by a match
    CellMask stuck_obstacle{};  // a lock or ice that never breaks
};

Settled SettleObstacles(const Grid& grid);

// True when the starting board admits some deal of kinds with a swap that lines up three:
// the moved jewel and the two it lines up with stand on filled cells without obstacles.
bool StartCanHoldMove(const Grid& grid);

// The row the star comes in at: the highest row with any cell, or -1 on an empty grid.
int StarEntryRow(const Grid& grid);
// The lowest row with a cell in column x, or -1 when the column is empty.
int LowestCellRow(const Grid& grid, int x);

}  // namespace levelgen
