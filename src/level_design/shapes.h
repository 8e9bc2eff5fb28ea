#pragma once
// Board outlines: which of the 63 positions are cells. Every family returns a grid of plain
// cells (code 1) and holes (0); PruneLoneCells then drops cells no match could ever clear.

#include "level_design/difficulty.h"
#include "level_design/grid.h"
#include "level_design/level_rng.h"

namespace levelgen {

Grid FullBoard();
void CutShape(Grid& grid, ShapeFamily family, int max_holes, LevelRng& rng);

// Removes, until none is left, every cell that lies on no line of three cells.
void PruneLoneCells(Grid& grid);

// Draws one or two families from the band and cuts them out of a full board; then, with a
// chance of `split_percent`, a row or column of holes splits the board in two.
Grid MakeOutline(const Band& band, int split_percent, LevelRng& rng);

}  // namespace levelgen
