/*
 * Turns a wanted number of cells into a list of board positions. PickPatterned draws a shape at
 * random, PickCells runs the builder for it, and the builder sizes and places the shape, adding
 * positions through Take, which filters them. The count that survives the filter decides whether
 * PickPatterned keeps the list or draws again, so the result depends on the state of the generator
 * passed in.
 */
#include "level_design/patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace levelgen {
namespace {

// Column 3 of 0 to 6; as the number of columns is odd, it is its own mirror image.
constexpr int kMid = kColumns / 2;

// The bounds test comes first because the mask is indexed with x and y. Repeats are dropped, so a
// builder may visit a position twice without spoiling the count.
void Take(std::vector<Pos>& out, const PosMask& allowed, int x, int y) {
    if (!InBoard(x, y) || !allowed[x][y]) return;
    if (std::find(out.begin(), out.end(), Pos{x, y}) == out.end()) out.push_back({x, y});
}

void TakeMirrored(std::vector<Pos>& out, const PosMask& allowed, int x, int y) {
    Take(out, allowed, x, y);
    Take(out, allowed, kColumns - 1 - x, y);
}

// A block centred on the middle column, as square as the target allows.
std::vector<Pos> Block(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> out;
    // The | 1 makes the width odd, so the block can centre on column 3. A target of 10 gives w 3
    // and h 4, 12 cells; a target of 4 has root 2, widened to 3, and gives 6.
    const int w = std::clamp(static_cast<int>(std::lround(std::sqrt(target))) | 1, 1, kColumns);
    const int h = std::clamp((target + w - 1) / w, 1, kRows);
    const int x0 = kMid - w / 2;
    const int y0 = rng.Range(0, kRows - h);
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) Take(out, allowed, x, y);
    return out;
}

// Columns mirrored about the middle, full height, cut to the target from the bottom up.
std::vector<Pos> Stripes(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> out;
    const int x = rng.Range(0, kMid);
    const int skip = rng.Range(0, 1) * 2;  // 0: one pair, 2: two pairs two columns apart
    const int y0 = rng.Range(0, 3);
    // The count is tested once per row, so a row is finished even past the target: with two full
    // pairs, a target of 5 ends at 8.
    for (int y = y0; y < kRows && static_cast<int>(out.size()) < target; ++y) {
        TakeMirrored(out, allowed, x, y);
        if (skip && x + skip <= kMid) TakeMirrored(out, allowed, x + skip, y);
    }
    return out;
}

std::vector<Pos> Ring(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> out;
    const int half_w = std::clamp(target / 8 + rng.Range(0, 1), 1, kMid);
    // A ring has 4 * half_w + 2 * h - 2 cells, solved here for h. A target of 16 with a draw of 0
    // gives half_w 2 and h 5, which is 16 cells again.
    const int h = std::clamp(target / 2 - 2 * half_w + 1, 3, kRows);
    const int y0 = rng.Range(0, kRows - h);
    for (int x = kMid - half_w; x <= kMid + half_w; ++x) {
        Take(out, allowed, x, y0);
        Take(out, allowed, x, y0 + h - 1);
    }
    for (int y = y0; y < y0 + h; ++y) {
        Take(out, allowed, kMid - half_w, y);
        Take(out, allowed, kMid + half_w, y);
    }
    return out;
}

std::vector<Pos> Cross(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> out;
    const int cy = rng.Range(2, kRows - 3);
    // An uncut cross has 4 * arm + 1 cells, 13 for a target of 12. Ends that pass the board's edge
    // are dropped by Take.
    const int arm = std::clamp(target / 4, 1, 4);
    for (int d = -arm; d <= arm; ++d) {
        Take(out, allowed, kMid + d, cy);
        Take(out, allowed, kMid, cy + d);
    }
    return out;
}

std::vector<Pos> Checker(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> out;
    // The checker fills about half its band, so the band holds twice the target, rounded up to
    // whole rows: 10 needs 3 rows, 21 cells, of which 10 or 11 fit the phase.
    const int h = std::clamp((2 * target + kColumns - 1) / kColumns, 2, kRows);
    const int y0 = rng.Range(0, kRows - h);
    const int phase = rng.Range(0, 1);
    for (int x = 0; x < kColumns; ++x)
        for (int y = y0; y < y0 + h; ++y)
            if ((x + y + phase) % 2 == 0) Take(out, allowed, x, y);
    return out;
}

std::vector<Pos> Diagonals(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> out;
    // The two diagonals share one cell on column 3, so they cover 2 * len - 1 cells: a target of 8
    // gives len 5 and 9 cells.
    const int len = std::clamp(target / 2 + 1, 2, kColumns);
    const int y0 = rng.Range(0, kRows - len);
    for (int i = 0; i < len; ++i) TakeMirrored(out, allowed, kMid - len / 2 + i, y0 + i);
    return out;
}

// Whole rows; the low ones are the hardest to reach, so the band sits anywhere.
std::vector<Pos> RowBand(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> out;
    // Rounds up to whole rows, so 10 becomes 2 rows and 14 cells, which PickPatterned turns down
    // as too many.
    const int rows = std::clamp((target + kColumns - 1) / kColumns, 1, kRows);
    const int y0 = rng.Range(0, kRows - rows);
    for (int y = y0; y < y0 + rows; ++y)
        for (int x = 0; x < kColumns; ++x) Take(out, allowed, x, y);
    return out;
}

std::vector<Pos> MirrorScatter(int target, LevelRng& rng, const PosMask& allowed) {
    std::vector<Pos> pool;
    for (int x = 0; x <= kMid; ++x)
        for (int y = 0; y < kRows; ++y)
            if (allowed[x][y] || allowed[kColumns - 1 - x][y]) pool.push_back({x, y});
    std::vector<Pos> out;
    // Each draw leaves the pool, so the loop ends even when the mask permits fewer cells than the
    // target.
    while (static_cast<int>(out.size()) < target && !pool.empty()) {
        const int i = rng.Below(static_cast<int>(pool.size()));
        const Pos p = pool[i];
        pool.erase(pool.begin() + i);
        if (static_cast<int>(out.size()) + 1 == target) {
            Take(out, allowed, p.x, p.y);  // one left: no partner
        } else {
            TakeMirrored(out, allowed, p.x, p.y);
        }
    }
    return out;
}

constexpr Pattern kAllPatterns[] = {Pattern::kBlock, Pattern::kStripes,      Pattern::kRing,
                                    Pattern::kCross, Pattern::kChecker,      Pattern::kDiagonals,
                                    Pattern::kBand,  Pattern::kMirrorScatter};

}  // namespace

std::vector<Pos> PickCells(Pattern pattern, int target, LevelRng& rng, const PosMask& allowed) {
    switch (pattern) {
        case Pattern::kBlock:
            return Block(target, rng, allowed);
        case Pattern::kStripes:
            return Stripes(target, rng, allowed);
        case Pattern::kRing:
            return Ring(target, rng, allowed);
        case Pattern::kCross:
            return Cross(target, rng, allowed);
        case Pattern::kChecker:
            return Checker(target, rng, allowed);
        case Pattern::kDiagonals:
            return Diagonals(target, rng, allowed);
        case Pattern::kBand:
            return RowBand(target, rng, allowed);
        case Pattern::kMirrorScatter:
            return MirrorScatter(target, rng, allowed);
    }
    return {};
}

std::vector<Pos> PickPatterned(int target, LevelRng& rng, const PosMask& allowed) {
    if (target <= 0) return {};
    // A target of 10 accepts 7 to 13 cells. For targets 1 and 2 the division gives 0, so the floor
    // of 1 applies.
    const int slack = std::max(1, target / 3);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const Pattern p = kAllPatterns[rng.Below(static_cast<int>(std::size(kAllPatterns)))];
        std::vector<Pos> cells = PickCells(p, target, rng, allowed);
        if (std::abs(static_cast<int>(cells.size()) - target) <= slack) return cells;
    }
    return MirrorScatter(target, rng, allowed);
}

}  // namespace levelgen
