#include "level_design/difficulty.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace levelgen {
namespace {

constexpr unsigned kGentleShapes = kShapeFull | kShapeCutCorners | kShapeMirrorHoles;
constexpr unsigned kSymmetricShapes = kGentleShapes | kShapeWindows | kShapeHoleRow;
constexpr unsigned kAllShapes = kSymmetricShapes | kShapeHoleColumn | kShapeScatterHoles | kShapeStairs;

// clang-format off
constexpr std::array<Band, 6> kBandTable = {{
    //  name          first last  shapes            holes 2nd cells layered  dep floor  ice     lock   obst one   top   boss health  boss time corner guarded  split
    {"warm-up",        10,   30, kGentleShapes,       4,   0,  50,  4,  8,   2, 1, 1,  0,  4,  0,  2,   60, true,  false,  55,  80,  95,  85,  0, 0,  0, 0,   0,   0},
    {"shapes",         31,   90, kSymmetricShapes,    6,  15,  44,  6, 14,   3, 1, 1,  2,  6,  1,  3,   75, false, false,  80, 140,  90, 100,  0, 2,  0, 1,   0,   0},
    {"obstacles",      91,  180, kAllShapes,          8,  25,  40, 10, 22,   3, 1, 2,  3,  8,  1,  4,   85, false, false, 140, 200, 110, 125,  2, 4,  1, 3,   5,  25},
    {"islands",       181,  360, kAllShapes,         10,  40,  36, 22, 36,   3, 2, 3,  4, 10,  2,  5,   90, false, false, 200, 280, 130, 136,  3, 7,  4, 9,  40,  60},
    {"expert",        361,  540, kAllShapes,         12,  50,  34, 26, 40,   3, 2, 3,  5, 12,  3,  6,  100, false, true,  280, 360, 150, 153,  4, 8,  6, 11,  50,  70},
    {"master",        541,  720, kAllShapes,         12,  60,  32, 28, 44,   3, 3, 3,  6, 14,  3,  8,  100, false, true,  370, 440, 160, 166,  8, 12, 10, 16,  45,  65},
}};
// clang-format on

int RoundTo5(double v) {
    return static_cast<int>(std::lround(v / 5.0)) * 5;
}

}  // namespace

std::span<const Band> Bands() {
    return kBandTable;
}

const Band& BandFor(int level) {
    for (const Band& band : kBandTable)
        if (level <= band.last_level) return band;
    return kBandTable.back();
}

double BandProgress(const Band& band, int level) {
    const int span = band.last_level - band.first_level;
    if (span <= 0) return 0.0;
    return std::clamp(static_cast<double>(level - band.first_level) / span, 0.0, 1.0);
}

int CurveValue(int lo, int hi, double t, int jitter) {
    const int centre = lo + static_cast<int>(std::lround((hi - lo) * t));
    return std::clamp(centre + jitter, lo, hi);
}

bool IsBreather(int level) {
    return level % kBreatherEvery == kBreatherPhase;
}

int LineSlots(const Grid& board) {
    int n = 0;
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            if (board[x][y] == 0) continue;
            if (x + 2 < kColumns && board[x + 1][y] != 0 && board[x + 2][y] != 0) ++n;
            if (y + 2 < kRows && board[x][y + 1] != 0 && board[x][y + 2] != 0) ++n;
        }
    return n;
}

namespace {
// How much longer the clock is on this board than on a full one. Jewels are cleared about as
// fast as the board has places for lines (a full board has kFullBoardSlots), so a board split by holes
// gets a longer clock, up to a little over twice as long.
double ClockStretch(const Grid& board) {
    constexpr double kOpenBoardSlots = 80.0;
    const int slots = LineSlots(board);
    if (slots <= 0) return 1.0;
    return std::clamp(kOpenBoardSlots / slots, 1.0, 2.2);
}
}  // namespace

int MaxLineSlots(int tuned_load) {
    return kFullBoardSlots - 7 * std::max(0, tuned_load - kSplitFreeSteps);
}

BossParams BossFor(int level, const Grid& board) {
    return BossFor(level, board, TunedLoad(level));
}

BossParams BossFor(int level, const Grid& board, int tuned_load) {
    BossParams b;
    b.boss_number = (level / 3 - 1) % 3 + 1;
    if (level < kBandTable.front().first_level) {
        // The three hand-made bosses lead into the first band's values.
        const int bossIndex = level / 3;
        b.health = 35 + 5 * bossIndex;
        b.time_limit = RoundTo5((85 + 5 * bossIndex) * ClockStretch(board));
        return b;
    }
    const Band& band = BandFor(level);
    const double t = BandProgress(band, level);
    double health = band.boss_health_lo + (band.boss_health_hi - band.boss_health_lo) * t;
    // A breather boss has a fifth less health on the same clock.
    if (IsBreather(level)) health *= 0.8;
    b.health = RoundTo5(health);
    // A tuning step takes a twentieth off the clock (a step down adds as much).
    const double tuned = 1.0 - 0.05 * tuned_load;
    b.time_limit = std::max(30, RoundTo5((band.boss_time_lo + (band.boss_time_hi - band.boss_time_lo) * t) *
                                         ClockStretch(board) * tuned));
    return b;
}

}  // namespace levelgen
