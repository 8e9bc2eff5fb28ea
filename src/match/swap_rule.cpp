/*
 * Decides whether two neighbouring jewels may swap, working only on the board copy it is given.
 * Judge rules out impossible pairs first, then settles the star and colour jewels, and only then
 * measures lines. The board is never actually swapped: each jewel is measured at the other's cell
 * with its own cell left out.
 */
#include "match/swap_rule.h"

#include <cstdlib>

#include "match/jewel.h"

namespace swap_rule {
namespace {

bool Inside(Spot s) {
    return s.x >= 0 && s.x < kBoardWidth && s.y >= 0 && s.y < kBoardHeight;
}

// Same-kind jewels on plain cells walking away from `at`, stopping before `from`.
int Run(const SwapBoard& board, int kind, Spot at, int dx, int dy, Spot from) {
    int n = 0;
    for (Spot s{at.x + dx, at.y + dy}; Inside(s); s = {s.x + dx, s.y + dy}) {
        // The jewel has left this cell, so its old entry must not count. Moving from column 2 to 3
        // beside a match in column 4 would otherwise look like three in a row.
        if (s.x == from.x && s.y == from.y) break;
        const SwapSlot& slot = board[s.x][s.y];
        if (slot.kind == kNoJewel || slot.kind != kind || slot.effect != 0) break;
        ++n;
    }
    return n;
}

}  // namespace

int LineLength(const SwapBoard& board, int kind, Spot at, Spot from) {
    if (!Inside(at)) return 1;
    const int column = Run(board, kind, at, 0, 1, from) + Run(board, kind, at, 0, -1, from);
    const int row = Run(board, kind, at, 1, 0, from) + Run(board, kind, at, -1, 0, from);
    // A run of one adds nothing. Column 2 with row 1 gives 3, 2 with 2 gives 5, and 1 with 1 gives
    // 1.
    return 1 + (column >= 2 ? column : 0) + (row >= 2 ? row : 0);
}

Verdict Judge(const SwapBoard& board, Spot a, Spot b) {
    // Runs before any slot is read, so bad coordinates never index the board. Diagonal cells
    // differ by 2 in total and a cell paired with itself by 0, so both are refused.
    if (!Inside(a) || !Inside(b) || std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1)
        return Verdict::NotNeighbours;
    const SwapSlot& sa = board[a.x][a.y];
    const SwapSlot& sb = board[b.x][b.y];
    if (sa.kind == kNoJewel || sb.kind == kNoJewel) return Verdict::NoJewel;
    if (!sa.resting || !sb.resting) return Verdict::NotResting;
    // A lock or ice holds its jewel in place.
    if (sa.effect != 0 || sb.effect != 0) return Verdict::Obstacle;
    const bool starA = sa.kind == JewelKinds::STAR, starB = sb.kind == JewelKinds::STAR;
    const bool colourA = sa.kind == JewelKinds::COLOUR, colourB = sb.kind == JewelKinds::COLOUR;
    if ((starA && colourB) || (colourA && starB)) return Verdict::StarWithColour;
    // The colour jewel swaps with anything else: it sweeps the other jewel's kind.
    if (colourA || colourB) return Verdict::Accepted;
    // One line is enough, whichever of the two jewels completes it.
    if (LineLength(board, sa.kind, b, a) >= 3 || LineLength(board, sb.kind, a, b) >= 3)
        return Verdict::Accepted;
    return Verdict::NoLine;
}

bool Bounces(Verdict v) {
    return v == Verdict::Obstacle || v == Verdict::StarWithColour || v == Verdict::NoLine;
}

}  // namespace swap_rule
