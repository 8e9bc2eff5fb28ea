#pragma once
// What the autoplay bot sees of the board, and its choice of move. The view is a plain copy
// of the grids, so the search never touches the game's objects.
#include <array>
#include <optional>

#include "board/cell.h"
#include "match/swap_rule.h"

namespace autoplay {

struct Slot {
    bool cell = false;  // a cell exists here
    int layers = 0;     // layers left to peel (type - 1)
    int effect = 0;     // overlay effect (stops matches)
    int kind = -1;      // jewel kind, -1 for no jewel
    int power = 0;
};

struct BoardView {
    std::array<std::array<Slot, kBoardHeight>, kBoardWidth> slots{};
    bool bossLevel = false;
    [[nodiscard]] const Slot& at(int x, int y) const { return slots[x][y]; }
};

struct Move {
    int x1, y1, x2, y2;
    double value;
};

// The length of the line a jewel of `kind` would make at (x, y), its own old cell (ox, oy)
// left out: 1 + the column run (if 2+) + the row run (if 2+), as the game counts it.
[[nodiscard]] int LineAt(const BoardView& b, int kind, int x, int y, int ox, int oy);

// The view as the swap rule reads it.
[[nodiscard]] swap_rule::SwapBoard ToSwapBoard(const BoardView& b);

// The best swap by the bot's judgement, or none when it sees no move. A swap the game has
// just refused on this board (`refused`, either way round) is not chosen again.
[[nodiscard]] std::optional<Move> ChooseMove(const BoardView& b, const Move* refused = nullptr);

}  // namespace autoplay
