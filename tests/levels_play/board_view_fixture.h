#pragma once
// Small boards for the bots' choices: a filler on which no swap makes a line, and motifs that
// add one line each.
#include <optional>

#include "shell/autoplay/board_view.h"

namespace autoplay::fixture {

constexpr int kG = 6;  // the kind of the test's motifs; the filler never uses it

// A full board of kinds (x + 3y) mod 6, on which no swap makes a line.
inline BoardView Filler() {
    BoardView b;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Slot& s = b.slots[x][y];
            s.cell = true;
            s.kind = (x + 3 * y) % 6;
        }
    return b;
}

inline void Put(BoardView& b, int x, int y, int kind, int layers = 0, int effect = 0) {
    Slot& s = b.slots[x][y];
    s.kind = kind;
    s.layers = layers;
    s.effect = effect;
}

// g g _ g along the bottom row: moving (3, 0) into (2, 0) makes the line.
inline void BottomMotif(BoardView& b) {
    Put(b, 0, 0, kG);
    Put(b, 1, 0, kG);
    Put(b, 3, 0, kG);
}

// The same shape on the top row, from column 3 on.
inline void TopMotif(BoardView& b, int layers) {
    Put(b, 3, 8, kG, layers);
    Put(b, 4, 8, kG, layers);
    Put(b, 6, 8, kG, layers);
    b.slots[5][8].layers = layers;
}

inline bool Is(const std::optional<Move>& m, int x1, int y1, int x2, int y2) {
    return m && ((m->x1 == x1 && m->y1 == y1 && m->x2 == x2 && m->y2 == y2) ||
                 (m->x1 == x2 && m->y1 == y2 && m->x2 == x1 && m->y2 == y1));
}

}  // namespace autoplay::fixture
