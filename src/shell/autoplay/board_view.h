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
    bool hinted = false;  // the jewel is playing the hint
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

// The jewels a jewel of `kind` would line up with at (x, y), its own old cell (ox, oy) left
// out, in each direction; a direction's run counts toward a line only with two or more.
struct Runs {
    int up = 0, down = 0, left = 0, right = 0;
    [[nodiscard]] int Column() const { return up + down >= 2 ? up + down : 0; }
    [[nodiscard]] int Row() const { return left + right >= 2 ? left + right : 0; }
    [[nodiscard]] int Length() const { return 1 + Column() + Row(); }
};
[[nodiscard]] Runs RunsAt(const BoardView& b, int kind, int x, int y, int ox, int oy);

// The best swap by the bot's judgement, or none when it sees no move. A swap the game has
// just refused on this board (`refused`, either way round) is not chosen again.
[[nodiscard]] std::optional<Move> ChooseMove(const BoardView& b, const Move* refused = nullptr);

}  // namespace autoplay
