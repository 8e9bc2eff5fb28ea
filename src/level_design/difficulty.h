#pragma once
// The knobs of the level curve. Levels 1-9 are hand-made; from level 10 on each level is drawn
// from the band it falls in, with counts rising from a band's `_lo` value at its first level to
// its `_hi` value at its last. Tuning the game means editing kBands, nothing else.

#include <span>

#include "level_design/grid.h"

namespace levelgen {

// Board outline families. A band lists the ones it may draw from.
enum ShapeFamily : unsigned {
    kShapeFull = 1u << 0,          // the whole 7 x 9 board
    kShapeCutCorners = 1u << 1,    // triangles off two or four corners
    kShapeMirrorHoles = 1u << 2,   // single holes mirrored left to right
    kShapeWindows = 1u << 3,       // small rectangular holes inside the board
    kShapeHoleRow = 1u << 4,       // a row of holes: an upper island the lower one refills through
    kShapeHoleColumn = 1u << 5,    // a column of holes splitting the board left and right
    kShapeScatterHoles = 1u << 6,  // holes anywhere, no symmetry
    kShapeStairs = 1u << 7,        // a staircase cut from one side, no symmetry
};

struct Band {
    const char* name;
    int first_level;
    int last_level;
    unsigned shapes;           // ShapeFamily bits
    int max_holes;             // holes the hole families may cut before pruning
    int second_shape_percent;  // chance of laying a second family over the first
    int min_cells;             // smallest board accepted
    int layered_lo, layered_hi;
    int max_layers;  // deepest layered cell, 1-3
    // The shallowest a level's layer pattern may be, from the band's first level to its last:
    // late levels peel every patterned cell two or three times, so no draw comes out light.
    int depth_floor_lo, depth_floor_hi;
    int ice_lo, ice_hi;
    int lock_lo, lock_hi;
    int obstacle_percent;    // chance that an ordinary level carries obstacles at all
    bool one_obstacle_kind;  // a level carries ice or locks, never both
    bool top_row_locks;      // locks may sit in the top row (that column gets no refill)
    int boss_health_lo, boss_health_hi;
    // Seconds on the clock. It grows more slowly than the health over a band, and opens up
    // again at the next band: each band ends hard and starts with a rest. The clock is set so
    // that a casual player beats the boss a little less often than the levels beside it, while
    // the expert always does. Time jewels add to it in play.
    int boss_time_lo, boss_time_hi;
    // Layered cells laid in the far top corners, where a player rarely looks and lines are
    // hard to make, as deep as the band allows.
    int corner_lo, corner_hi;
    // Layered cells that also carry a lock or ice: the obstacle must go before the layers can.
    int guarded_lo, guarded_hi;
    // Chance (percent) that an ordinary level's board is split by a row or column of holes.
    int split_lo, split_hi;
};

// Every tenth level, one after a boss band step, is a breather with half the usual load.
inline constexpr int kBreatherEvery = 10;
inline constexpr int kBreatherPhase = 1;

std::span<const Band> Bands();
const Band& BandFor(int level);  // level 10-720

// Position of a level inside its band, 0 at the first level, 1 at the last.
double BandProgress(const Band& band, int level);
// A count for this level: centred on the band's curve, spread a little, kept inside [lo, hi].
int CurveValue(int lo, int hi, double t, int jitter);
bool IsBreather(int level);

// Places where three cells stand in a line, across or down: how many lines a board can make.
inline constexpr int kFullBoardSlots = 94;
int LineSlots(const Grid& board);

// The most places for lines a star level's board may keep at a load step past kSplitFreeSteps:
// each such step cuts the board's lines (and makes a split likelier), since on open boards a
// heavier load hardly moves how often the casual player wins. No cap below that (a full board).
inline constexpr int kSplitFreeSteps = 2;
int MaxLineSlots(int tuned_load);

// Boss health rises with the level (a breather boss has less) and its clock follows the band;
// boss numbers go 1, 2, 3 in turn.
// A board with fewer places for lines clears fewer jewels a move, so its clock is longer.
// `tuned` is the level's tuning step (TunedLoad unless a candidate is being tried).
BossParams BossFor(int level, const Grid& board);
BossParams BossFor(int level, const Grid& board, int tuned);

// The tuning step a level was given by the tuning loop (tools/leveltune): 0 keeps the band's
// load; each step up adds layered cells (on a boss level: takes a little off the clock), each
// step down takes them away. Written by the tool into tuned_load.cpp.
int TunedLoad(int level);
inline constexpr int kMinTunedLoad = -4;
inline constexpr int kMaxTunedLoad = 8;

// The opening step of a star level (tools/leveltune, tuned_load.cpp): 0 draws the band as it
// stands; each step up cuts fewer holes, lays a second outline and a split more rarely and
// asks for a bigger board. The load step moves how often a level is won; the opening step
// mostly moves how fast it is won (the three-star rate), so the two together fit both.
int TunedOpen(int level);
inline constexpr int kMaxTunedOpen = 4;

}  // namespace levelgen
