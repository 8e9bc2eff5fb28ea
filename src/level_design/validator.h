#pragma once
// The rules every level we ship must keep. Validate lists each broken rule; an empty list
// means the level can be played to its end.

#include <string>
#include <vector>

#include "level_design/grid.h"

namespace levelgen {

enum class ProblemKind {
    kBadCode,          // a code outside the types 1-4 with no effect, a lock or ice
    kTooFewCells,      // fewer than kMinCells cells
    kUnmatchableCell,  // a cell on no line of three cells, so no match can clear it
    kSealedColumn,     // a lock that can never break: nothing falls past it again
    kStuckObstacle,    // ice that can never break
    kStarUnreachable,  // the star cannot be brought down to the lowest cell of its column
    kNoMove,           // the starting board cannot hold a single swap
    kNoLayeredCell,    // an ordinary level without a layered cell never brings the star
    kUnwantedLayers,   // layered cells on a boss level or the Classic board
    kBadBossParams,    // boss tail missing, out of range, or present on a non-boss level
};

struct Problem {
    ProblemKind kind;
    int x = -1;  // the cell or column concerned, -1 when the problem is board-wide
    int y = -1;
    std::string detail;
};

inline constexpr int kMinCells = 20;

// `level` is the Arcade level number, or kClassicLevel for the Classic board.
std::vector<Problem> Validate(const LevelData& data, int level);

const char* ProblemName(ProblemKind kind);
std::string Describe(const Problem& problem);

}  // namespace levelgen
