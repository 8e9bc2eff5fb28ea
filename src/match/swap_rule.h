#pragma once
// The one rule that decides whether two jewels may swap. The swap itself, the move search
// (and so the hint and the dead-board check) and the autoplay bot all ask it, so a move the
// search finds is always a move the swap accepts.
//
// The rule reads a plain copy of the board, so that it can judge the game's grids and the
// bot's view alike.
#include <array>

#include "board/cell.h"

namespace swap_rule {

constexpr int kNoJewel = -1;

struct SwapSlot {
    bool cell = false;     // the level has a cell here
    int effect = 0;        // the cell's overlay (lock, ice, ...): its jewel neither moves nor lines up
    int kind = kNoJewel;   // the jewel in the slot, or kNoJewel
    bool resting = false;  // the jewel sits in its cell: not falling, sliding or being removed
};

using SwapBoard = std::array<std::array<SwapSlot, kBoardHeight>, kBoardWidth>;

struct Spot {
    int x = 0, y = 0;
};

enum class Verdict {
    Accepted,
    NotNeighbours,   // the two cells do not share a side (or lie off the board)
    NoJewel,         // a cell holds no jewel
    NotResting,      // a jewel is falling, sliding or being removed
    Obstacle,        // a jewel stands on a locked or iced cell
    StarWithColour,  // the star never swaps with the colour jewel
    NoLine,          // neither jewel would complete a line of three
};

// The length of the line a jewel of `kind` would make at `at` coming from its own cell
// `from`: 1 + the column run through `at` (counted when 2 or more) + the row run (the same),
// runs ending at an empty slot, another kind, a cell with an overlay, or `from`.
[[nodiscard]] int LineLength(const SwapBoard& board, int kind, Spot at, Spot from);

// Whether the jewels at `a` and `b` may swap, and if not, why.
[[nodiscard]] Verdict Judge(const SwapBoard& board, Spot a, Spot b);
[[nodiscard]] inline bool Accepted(const SwapBoard& board, Spot a, Spot b) {
    return Judge(board, a, b) == Verdict::Accepted;
}
// A refusal the player sees as the bounce: the jewels could be swapped in principle, but the
// board says no.
[[nodiscard]] bool Bounces(Verdict v);

// The game's board as it stands: cells from GribManager, jewels from JewelSpawner.
[[nodiscard]] SwapBoard BoardNow();
// The same board once every jewel in the grids has come to rest in its cell (a falling or
// sliding jewel counts where it is going). The move search judges this board: whether the
// board is dead, or which pair to hint, does not depend on a fall still being under way.
[[nodiscard]] SwapBoard BoardAtRest();

}  // namespace swap_rule
