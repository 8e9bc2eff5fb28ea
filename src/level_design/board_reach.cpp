/*
 * Works out from a layout alone which cells can fill, which can be cleared and which obstacles can
 * break. InitialEffects and FillFrom turn the grid into masks, and RunThrough measures lines over
 * whatever condition it is given. SettleObstacles repeats these steps until nothing changes, while
 * StartCanHoldMove applies them once to the starting board.
 */
#include "level_design/board_reach.h"

namespace levelgen {
namespace {

// Length of the unbroken run of cells through (x, y) along (dx, dy), (x, y) included.
template <typename Pred>
int RunThrough(int x, int y, int dx, int dy, Pred ok) {
    // The start cell is counted without being tested, so callers must check it first. The
    // condition has to be false outside the board, as that is what ends both loops.
    int n = 1;
    for (int i = 1; ok(x + i * dx, y + i * dy); ++i) ++n;
    for (int i = 1; ok(x - i * dx, y - i * dy); ++i) ++n;
    return n;
}

// The mask decides whether a lock still stands, because the grid keeps its code after the lock is
// broken in the simulation.
int HighestLock(const Grid& grid, const CellMask& has_effect, int x) {
    for (int y = kRows - 1; y >= 0; --y)
        if (grid[x][y] != 0 && has_effect[x][y] && EffectOf(grid[x][y]) == kEffectLock) return y;
    return -1;
}

CellMask FillFrom(const Grid& grid, const CellMask& has_effect) {
    CellMask fill{};
    for (int x = 0; x < kColumns; ++x) {
        const int floor = HighestLock(grid, has_effect, x);
        // The lock's own cell is filled too: with the highest lock at y = 5, rows 5 and up are
        // filled and those below stay empty until it breaks.
        for (int y = floor < 0 ? 0 : floor; y < kRows; ++y) fill[x][y] = grid[x][y] != 0;
    }
    return fill;
}

CellMask InitialEffects(const Grid& grid) {
    CellMask effects{};
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) effects[x][y] = grid[x][y] != 0 && EffectOf(grid[x][y]) != 0;
    return effects;
}

constexpr int kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

}  // namespace

bool OnHorizontalLine(const Grid& grid, int x, int y) {
    // Without this test a hole with one cell on each side would pass as a run of three.
    if (!HasCell(grid, x, y)) return false;
    return RunThrough(x, y, 1, 0, [&](int a, int b) { return HasCell(grid, a, b); }) >= 3;
}

bool OnVerticalLine(const Grid& grid, int x, int y) {
    if (!HasCell(grid, x, y)) return false;
    return RunThrough(x, y, 0, 1, [&](int a, int b) { return HasCell(grid, a, b); }) >= 3;
}

CellMask StartingFill(const Grid& grid) {
    return FillFrom(grid, InitialEffects(grid));
}

Settled SettleObstacles(const Grid& grid) {
    CellMask effects = InitialEffects(grid);
    Settled s;
    bool changed = true;
    // The loop must end, since obstacles only ever go away and clearable cells are only ever
    // added. The final pass changes nothing, so fillable then agrees with the obstacles that are
    // left.
    while (changed) {
        changed = false;
        // The fill is worked out afresh on each pass because a lock broken in the previous one
        // opens the cells beneath it.
        s.fillable = FillFrom(grid, effects);
        // A jewel is cleared by a line of three filled cells without obstacles through it.
        auto free = [&](int a, int b) { return InBoard(a, b) && s.fillable[a][b] && !effects[a][b]; };
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                if (!s.clearable[x][y] && free(x, y) &&
                    (RunThrough(x, y, 1, 0, free) >= 3 || RunThrough(x, y, 0, 1, free) >= 3)) {
                    s.clearable[x][y] = true;
                    changed = true;
                }
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y) {
                if (!effects[x][y]) continue;
                for (const auto& d : kSides) {
                    const int a = x + d[0], b = y + d[1];
                    // One clearable neighbour on any side is enough. The freed cell can join lines
                    // from the next pass on, which may in turn reach further obstacles.
                    if (InBoard(a, b) && s.clearable[a][b]) {
                        effects[x][y] = false;
                        changed = true;
                        break;
                    }
                }
            }
    }
    s.stuck_obstacle = effects;
    return s;
}

bool StartCanHoldMove(const Grid& grid) {
    const CellMask effects = InitialEffects(grid);
    const CellMask fill = FillFrom(grid, effects);
    auto free = [&](int a, int b) { return InBoard(a, b) && fill[a][b] && !effects[a][b]; };
    for (int px = 0; px < kColumns; ++px)
        for (int py = 0; py < kRows; ++py) {
            if (!free(px, py)) continue;
            for (const auto& d : kSides) {
                const int qx = px + d[0], qy = py + d[1];
                if (!free(qx, qy)) continue;
                // The moved jewel's old cell does not count towards its new line.
                auto partner = [&](int a, int b) { return free(a, b) && !(a == px && b == py); };
                if (RunThrough(qx, qy, 1, 0, partner) >= 3 || RunThrough(qx, qy, 0, 1, partner) >= 3)
                    return true;
            }
        }
    return false;
}

int StarEntryRow(const Grid& grid) {
    for (int y = kRows - 1; y >= 0; --y)
        for (int x = 0; x < kColumns; ++x)
            if (grid[x][y] != 0) return y;
    return -1;
}

// Holes at the bottom are stepped over: a column whose first cell is at y = 2 gives 2.
int LowestCellRow(const Grid& grid, int x) {
    for (int y = 0; y < kRows; ++y)
        if (grid[x][y] != 0) return y;
    return -1;
}

}  // namespace levelgen
