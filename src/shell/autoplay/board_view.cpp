/*
 * Scores swaps on a copied board and picks the best one for the expert. ChooseMove turns the view
 * into the form the swap rule reads, offers it neighbouring pairs, and values what passes with
 * LineValue, once for each of the two jewels in its new cell. Run does the counting beneath it,
 * and RunsAt and LineAt give the same counts to callers that want no score.
 */
#include "shell/autoplay/board_view.h"

#include <algorithm>

#include "match/jewel.h"

namespace autoplay {
namespace {

constexpr int kStar = JewelKinds::STAR;
constexpr int kColour = JewelKinds::COLOUR;

bool Matchable(const BoardView& b, int x, int y, int kind, int ox, int oy) {
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return false;
    // The view still shows the board before the swap, so a jewel moved from (3,4) to (4,4) would
    // meet itself on its left without this test.
    if (x == ox && y == oy) return false;
    const Slot& s = b.at(x, y);
    return s.cell && s.effect == CellEffects::NONE && s.kind == kind;
}

int Run(const BoardView& b, int kind, int x, int y, int dx, int dy, int ox, int oy) {
    int n = 0;
    for (int cx = x + dx, cy = y + dy; Matchable(b, cx, cy, kind, ox, oy); cx += dx, cy += dy) ++n;
    return n;
}

// The value of the cells a line through (x, y) would clear: layers peeled, the star
// brought lower, obstacles freed next to it.
double LineValue(const BoardView& b, int kind, int x, int y, int ox, int oy, int& length) {
    const int up = Run(b, kind, x, y, 0, 1, ox, oy), down = Run(b, kind, x, y, 0, -1, ox, oy);
    const int right = Run(b, kind, x, y, 1, 0, ox, oy), left = Run(b, kind, x, y, -1, 0, ox, oy);
    // With one match above, one below and one to the left, the column counts 2 and the row 0, so
    // the length is 3; two in the column and two in the row give 1 + 2 + 2 = 5.
    const int column = up + down >= 2 ? up + down : 0;
    const int row = left + right >= 2 ? left + right : 0;
    length = 1 + column + row;
    if (length < 3) return 0;
    double v = length * 1.0;
    auto cleared = [&](int cx, int cy) {
        const Slot& s = b.at(cx, cy);
        v += s.layers * 4.0;
        if (s.power) v += 3.0;
        // Obstacles beside a removal break.
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& dd : d) {
            const int nx = cx + dd[0], ny = cy + dd[1];
            // An obstacle touching two cleared cells is added for each of them.
            if (nx >= 0 && nx < kBoardWidth && ny >= 0 && ny < kBoardHeight && b.at(nx, ny).effect) v += 2.5;
            // Clearing under the star brings it down.
            if (nx >= 0 && nx < kBoardWidth && ny >= 0 && ny < kBoardHeight && dd[1] == 1 &&
                b.at(nx, ny).kind == kStar)
                v += 12.0;
        }
    };
    // The landing cell is counted once here; both loops skip i == 0, or it would count again for
    // each run.
    cleared(x, y);
    if (column)
        for (int i = -down; i <= up; ++i)
            if (i) cleared(x, y + i);
    if (row)
        for (int i = -left; i <= right; ++i)
            if (i) cleared(x + i, y);
    // Length 4 comes to 4 + 6 = 10 and length 5 to 5 + 10 = 15, before layers and the other
    // extras.
    if (length == 4) v += 6.0;
    if (length >= 5) v += 10.0;
    // Lower lines shake up more of the board.
    v += (kBoardHeight - y) * 0.1;
    if (b.bossLevel) v += length * 2.0;
    return v;
}

}  // namespace

Runs RunsAt(const BoardView& b, int kind, int x, int y, int ox, int oy) {
    return Runs{Run(b, kind, x, y, 0, 1, ox, oy), Run(b, kind, x, y, 0, -1, ox, oy),
                Run(b, kind, x, y, -1, 0, ox, oy), Run(b, kind, x, y, 1, 0, ox, oy)};
}

int LineAt(const BoardView& b, int kind, int x, int y, int ox, int oy) {
    int length = 1;
    (void)LineValue(b, kind, x, y, ox, oy, length);
    return length;
}

swap_rule::SwapBoard ToSwapBoard(const BoardView& b) {
    swap_rule::SwapBoard out{};
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            const Slot& s = b.at(x, y);
            // The view shows a falling jewel as no jewel, so every jewel in it rests.
            out[x][y] = {s.cell, s.effect, s.kind < 0 ? swap_rule::kNoJewel : s.kind, s.kind >= 0};
        }
    return out;
}

std::optional<Move> ChooseMove(const BoardView& b, const Move* refused) {
    const swap_rule::SwapBoard rules = ToSwapBoard(b);
    std::optional<Move> best;
    auto consider = [&](int x1, int y1, int x2, int y2) {
        if (refused && ((refused->x1 == x1 && refused->y1 == y1 && refused->x2 == x2 && refused->y2 == y2) ||
                        (refused->x1 == x2 && refused->y1 == y2 && refused->x2 == x1 && refused->y2 == y1)))
            return;
        // Only swaps the game accepts.
        if (!swap_rule::Accepted(rules, {x1, y1}, {x2, y2})) return;
        const Slot& a = b.at(x1, y1);
        const Slot& c = b.at(x2, y2);
        double v = 0;
        int la = 1, lc = 1;
        if (a.kind == kColour || c.kind == kColour) {
            v = 15.0;  // a sweep clears a whole kind
        } else {
            // Each jewel is valued in the other's cell, with its own old cell left out; a side
            // with no line adds 0.
            v = LineValue(b, a.kind, x2, y2, x1, y1, la) + LineValue(b, c.kind, x1, y1, x2, y2, lc);
            if (a.kind == kStar && y2 < y1) v += 20.0;
            if (c.kind == kStar && y1 < y2) v += 20.0;
        }
        // Only a strictly higher value replaces the best, so among equals the first in the scan
        // wins, and the same view gives the same move.
        if (!best || v > best->value) best = Move{x1, y1, x2, y2, v};
    };
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            // Looking right and up only meets each pair once.
            if (x + 1 < kBoardWidth) consider(x, y, x + 1, y);
            if (y + 1 < kBoardHeight) consider(x, y, x, y + 1);
        }
    return best;
}

}  // namespace autoplay
