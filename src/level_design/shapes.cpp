/*
 * Cuts holes into a board of plain cells to make a level's outline. MakeOutline draws families
 * from the band's bits, and CutShape passes each to its cutter, which writes zeros over the shared
 * grid. Cuts add up and may overlap, so the hole count is not exact. Pruning comes last, because
 * it has to judge the cells that the finished cuts leave.
 */
#include "level_design/shapes.h"

#include <algorithm>
#include <vector>

#include "level_design/board_reach.h"

namespace levelgen {
namespace {

// Positions off the board are ignored and cutting a hole again changes nothing, so the cutters
// need not check for either.
void Hole(Grid& g, int x, int y) {
    if (InBoard(x, y)) g[x][y] = 0;
}

void MirroredHole(Grid& g, int x, int y) {
    Hole(g, x, y);
    Hole(g, kColumns - 1 - x, y);
}

// Triangle of size k off the corner at column side (0 left, 1 right) and row side (0 bottom, 1 top).
void CutCorner(Grid& g, int right, int top, int k) {
    for (int dx = 0; dx < k; ++dx)
        for (int dy = 0; dx + dy < k; ++dy)
            Hole(g, right ? kColumns - 1 - dx : dx, top ? kRows - 1 - dy : dy);
}

void CutCorners(Grid& g, LevelRng& rng) {
    const int k = rng.Range(1, 3);
    switch (rng.Below(4)) {
        case 0:  // top pair
            CutCorner(g, 0, 1, k);
            CutCorner(g, 1, 1, k);
            break;
        case 1:  // bottom pair, smaller so the star still has a wide floor
            CutCorner(g, 0, 0, std::min(k, 2));
            CutCorner(g, 1, 0, std::min(k, 2));
            break;
        case 2:  // all four
            // The low bit of c picks the side and the high bit the row end: c = 2 is the top left
            // corner.
            for (int c = 0; c < 4; ++c) CutCorner(g, c & 1, c >> 1, std::min(k, 2));
            break;
        default:  // opposite corners: turned, not mirrored
            CutCorner(g, 0, 1, k);
            CutCorner(g, 1, 0, std::min(k, 2));
            break;
    }
}

void MirrorHoles(Grid& g, int max_holes, LevelRng& rng) {
    // Each pair is at most two holes, so a max_holes of 6 allows up to three pairs. A pair on
    // column 3, or one drawn twice, makes fewer.
    const int pairs = rng.Range(1, std::max(1, max_holes / 2));
    for (int i = 0; i < pairs; ++i) MirroredHole(g, rng.Below(4), rng.Range(1, kRows - 2));
}

void Windows(Grid& g, LevelRng& rng) {
    const int w = rng.Range(1, 2);
    const int h = rng.Range(1, 3);
    // The window stays within rows 2 to 6, leaving two full rows below and two above: with h 3, y0
    // runs from 2 to 4.
    const int y0 = rng.Range(2, kRows - 2 - h);
    if (rng.Percent(40)) {
        // One window on the middle column (odd width keeps it centred).
        for (int y = y0; y < y0 + h; ++y) Hole(g, 3, y);
    } else {
        // Keeps the window between column 0 and column 3: w 2 can only start at 1, cutting columns
        // 1 and 2 and their mirrors 5 and 4.
        const int x0 = rng.Range(1, 3 - w);
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y) MirroredHole(g, x, y);
    }
}

void HoleRow(Grid& g, LevelRng& rng) {
    // Jewels fall over the gap, so the lower island is refilled through it.
    const int y = rng.Range(3, 5);
    // A margin of 1 keeps the cells in columns 0 and 6, so the two parts stay joined at the sides.
    const int margin = rng.Range(0, 1);
    for (int x = margin; x < kColumns - margin; ++x) Hole(g, x, y);
}

// The draws always cut rows 3 and 4, and at most the whole column. Three columns remain on each
// side, just enough for a line across.
void HoleColumn(Grid& g, LevelRng& rng) {
    const int top = rng.Range(4, kRows - 1);
    const int bottom = rng.Range(0, 3);
    for (int y = bottom; y <= top; ++y) Hole(g, 3, y);
}

void ScatterHoles(Grid& g, int max_holes, LevelRng& rng) {
    const int n = rng.Range(2, std::max(2, max_holes));
    // Draws can repeat, so n is an upper limit on new holes. Row 0 is never cut.
    for (int i = 0; i < n; ++i) Hole(g, rng.Below(kColumns), rng.Range(1, kRows - 1));
}

void Stairs(Grid& g, LevelRng& rng) {
    const bool right = rng.Percent(50);
    const bool top = rng.Percent(65);
    // Each row away from the edge loses one cell fewer: 3 steps cut 3, 2 and 1, six holes in all.
    const int steps = rng.Range(2, 4);
    for (int i = 0; i < steps; ++i) {
        const int y = top ? kRows - 1 - i : i;
        for (int dx = 0; dx < steps - i; ++dx) Hole(g, right ? kColumns - 1 - dx : dx, y);
    }
}

// Lists the set bits from the lowest up to kShapeStairs; a family with a higher bit would be left
// out. MakeOutline indexes the list with a draw below its size, so the band must set at least one
// of these bits.
std::vector<ShapeFamily> Families(unsigned bits) {
    std::vector<ShapeFamily> out;
    for (unsigned bit = 1; bit <= kShapeStairs; bit <<= 1)
        if (bits & bit) out.push_back(static_cast<ShapeFamily>(bit));
    return out;
}

}  // namespace

Grid FullBoard() {
    Grid g{};
    for (auto& column : g) column.fill(1);
    return g;
}

void CutShape(Grid& grid, ShapeFamily family, int max_holes, LevelRng& rng) {
    switch (family) {
        case kShapeFull:
            break;
        case kShapeCutCorners:
            CutCorners(grid, rng);
            break;
        case kShapeMirrorHoles:
            MirrorHoles(grid, max_holes, rng);
            break;
        case kShapeWindows:
            Windows(grid, rng);
            break;
        case kShapeHoleRow:
            HoleRow(grid, rng);
            break;
        case kShapeHoleColumn:
            HoleColumn(grid, rng);
            break;
        case kShapeScatterHoles:
            ScatterHoles(grid, max_holes, rng);
            break;
        case kShapeStairs:
            Stairs(grid, rng);
            break;
    }
}

// Cells are judged against the grid as it stood at the start of the round and removed from a copy,
// so scan order does not matter. Holes are skipped, or they could count as a change forever; each
// further round has removed at least one cell, so the loop ends.
void PruneLoneCells(Grid& grid) {
    bool changed = true;
    while (changed) {
        changed = false;
        Grid next = grid;
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                if (grid[x][y] != 0 && !OnLine(grid, x, y)) {
                    next[x][y] = 0;
                    changed = true;
                }
        grid = next;
    }
}

Grid MakeOutline(const Band& band, int split_percent, LevelRng& rng) {
    const std::vector<ShapeFamily> families = Families(band.shapes);
    Grid grid = FullBoard();
    CutShape(grid, families[rng.Below(static_cast<int>(families.size()))], band.max_holes, rng);
    // The second draw is independent and can pick the same family again.
    if (rng.Percent(band.second_shape_percent))
        CutShape(grid, families[rng.Below(static_cast<int>(families.size()))], band.max_holes, rng);
    // A split board is the hardest to read: each part has fewer lines, and the upper part's
    // jewels reach the lower one only through the gaps.
    if (split_percent > 0 && rng.Percent(split_percent))
        CutShape(grid, rng.Percent(50) ? kShapeHoleRow : kShapeHoleColumn, band.max_holes, rng);
    PruneLoneCells(grid);
    return grid;
}

}  // namespace levelgen
