/*
 * Counts cells on a board and turns level text, written top row first, into the bottom-up grid.
 */
#include "level_design/grid.h"

#include <cstdlib>
#include <stdexcept>

namespace levelgen {

int CountCells(const Grid& grid) {
    int n = 0;
    for (const auto& column : grid)
        for (int code : column) n += code != 0 ? 1 : 0;
    return n;
}

int CountLayered(const Grid& grid) {
    int n = 0;
    for (const auto& column : grid)
        for (int code : column) n += LayersOf(code) > 0 ? 1 : 0;
    return n;
}

Grid GridFromRows(const char* text) {
    Grid grid{};
    const char* p = text;
    for (int k = 0; k < kColumns * kRows; ++k) {
        char* end = nullptr;
        const long code = std::strtol(p, &end, 10);
        if (end == p) throw std::invalid_argument("grid text has fewer than 63 codes");
        // Text runs top row first while y counts from the bottom, so k = 0 lands in [0][8] and k =
        // 62 in [6][0].
        grid[k % kColumns][kRows - 1 - k / kColumns] = static_cast<int>(code);
        p = end;
    }
    return grid;
}

}  // namespace levelgen
