#include "level_design/generator.h"

#include <algorithm>
#include <optional>

#include "level_design/difficulty.h"
#include "level_design/first_levels.h"
#include "level_design/level_rng.h"
#include "level_design/patterns.h"
#include "level_design/shapes.h"
#include "level_design/validator.h"

namespace levelgen {
namespace {

constexpr int kAttempts = 400;

struct Load {
    int layered = 0;
    int min_layers = 1;
    int max_layers = 1;
    int ice = 0;
    int locks = 0;
    int corners = 0;
    int guarded = 0;
};

Load DrawLoad(const Band& band, int level, int tuned, LevelRng& rng) {
    const double t = BandProgress(band, level);
    Load load;
    const bool boss = IsBossLevel(level);
    if (!boss) {
        load.layered =
            std::max(1, CurveValue(band.layered_lo, band.layered_hi, t, rng.Range(-2, 2)) + 2 * tuned);
        load.corners = std::max(0, CurveValue(band.corner_lo, band.corner_hi, t, 0) + tuned);
        load.guarded = std::max(0, CurveValue(band.guarded_lo, band.guarded_hi, t, 0) + tuned / 2);
        // Deeper layers come in over the band: early on most levels stay one or two deep.
        load.min_layers = CurveValue(band.depth_floor_lo, band.depth_floor_hi, t, 0);
        load.max_layers = std::clamp(1 + static_cast<int>(t * band.max_layers + rng.Below(2)),
                                     load.min_layers, band.max_layers);
    }
    // Bosses always bring some obstacle to chew through; ordinary levels only most of the time.
    if (boss || rng.Percent(band.obstacle_percent)) {
        load.ice = CurveValue(band.ice_lo, band.ice_hi, t, rng.Range(-1, 1));
        load.locks = CurveValue(band.lock_lo, band.lock_hi, t, rng.Range(-1, 1));
        if (band.one_obstacle_kind) (rng.Percent(50) ? load.ice : load.locks) = 0;
    }
    if (IsBreather(level)) {
        load.layered = std::max(1, load.layered / 2);
        load.corners = 0;
        load.guarded = 0;
        load.min_layers = 1;
        load.ice /= 2;
        load.locks /= 2;
    }
    return load;
}

void LayCells(Grid& grid, const Load& load, LevelRng& rng) {
    const PosMask any = MaskOf(grid, [](int, int) { return true; });
    const std::vector<Pos> cells = PickPatterned(load.layered, rng, any);
    // One depth for the pattern, with the cells nearest the middle one deeper: reads as a
    // shape with a heart.
    const int depth = rng.Range(load.min_layers, load.max_layers);
    for (const Pos& p : cells) {
        const bool heart = std::abs(p.x - kColumns / 2) <= 1 && rng.Percent(40);
        const int layers = std::min(depth + (heart ? 1 : 0), load.max_layers);
        grid[p.x][p.y] = MakeCode(1 + layers, kEffectNone);
    }
}

// The far corners: the two top rows' outer two cells on each side, mirrored, deepest first.
void LayCorners(Grid& grid, const Load& load) {
    if (load.corners <= 0) return;
    int left = load.corners;
    for (int y = kRows - 1; y >= kRows - 3 && left > 0; --y)
        for (int x = 0; x < 2 && left > 0; ++x)
            for (int cx : {x, kColumns - 1 - x}) {
                if (left <= 0 || grid[cx][y] == 0 || LayersOf(grid[cx][y]) >= load.max_layers) continue;
                grid[cx][y] = MakeCode(1 + load.max_layers, kEffectNone);
                --left;
            }
}

// Some layered cells are put behind a lock or ice: the obstacle goes first, then the layers.
void GuardLayers(Grid& grid, const Band& band, const Load& load, LevelRng& rng) {
    std::vector<Pos> layered;
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            if (LayersOf(grid[x][y]) > 0 && EffectOf(grid[x][y]) == kEffectNone &&
                (band.top_row_locks || y < kRows - 1))
                layered.push_back({x, y});
    for (int n = 0; n < load.guarded && !layered.empty(); ++n) {
        const int i = rng.Below(static_cast<int>(layered.size()));
        const Pos p = layered[i];
        layered.erase(layered.begin() + i);
        const int effect = band.one_obstacle_kind || rng.Percent(50) ? kEffectIce : kEffectLock;
        grid[p.x][p.y] = MakeCode(CellTypeOf(grid[p.x][p.y]), effect);
    }
}

void AddEffect(Grid& grid, const std::vector<Pos>& cells, int effect) {
    for (const Pos& p : cells) grid[p.x][p.y] = MakeCode(CellTypeOf(grid[p.x][p.y]), effect);
}

void PlaceObstacles(Grid& grid, const Band& band, const Load& load, LevelRng& rng) {
    if (load.ice > 0)
        AddEffect(grid, PickPatterned(load.ice, rng, MaskOf(grid, [](int, int) { return true; })),
                  kEffectIce);
    if (load.locks > 0) {
        const int top = kRows - 1;
        const PosMask free = MaskOf(grid, [&](int x, int y) {
            return EffectOf(grid[x][y]) == kEffectNone && (band.top_row_locks || y < top);
        });
        AddEffect(grid, PickPatterned(load.locks, rng, free), kEffectLock);
    }
}

// The band as an opened level draws it: fewer holes, rarer second outlines and a bigger board
// for each opening step. A board with more cells has more lines and more cascades, so the
// casual player clears it faster (more three-star plays) without making it much likelier to
// be won at all.
// From the second step on the hole column (which splits the board left and right) goes, from
// the third the scattered holes and the stairs too.
Band Opened(const Band& band, int open) {
    Band opened = band;
    if (open <= 0) return opened;
    opened.max_holes = std::max(2, band.max_holes - 2 * open);
    opened.second_shape_percent = std::max(0, band.second_shape_percent - 15 * open);
    opened.min_cells = std::min(kColumns * (kRows - 1), band.min_cells + 5 * open);
    if (open >= 2) opened.shapes &= ~kShapeHoleColumn;
    if (open >= 3) opened.shapes &= ~(kShapeScatterHoles | kShapeStairs);
    return opened;
}

LevelData Draw(const Band& band, int level, int tuned, int open, LevelRng& rng) {
    LevelData data;
    // Each tuning step makes a split board a little likelier and each opening step much less
    // likely; bosses and breathers get no split beyond what their outline families cut.
    // Steps past kSplitFreeSteps weigh more: 20 points each.
    const int splitSteps =
        tuned <= kSplitFreeSteps ? 8 * tuned : 8 * kSplitFreeSteps + 20 * (tuned - kSplitFreeSteps);
    const int split =
        IsBossLevel(level) || IsBreather(level)
            ? 0
            : std::clamp(CurveValue(band.split_lo, band.split_hi, BandProgress(band, level), 0) +
                             (band.split_hi > 0 ? splitSteps : 0) - 15 * open,
                         0, 100);
    data.grid = MakeOutline(band, split, rng);
    if (CountCells(data.grid) < band.min_cells) return data;  // rejected by the caller
    const Load load = DrawLoad(band, level, tuned, rng);
    if (!IsBossLevel(level)) {
        LayCells(data.grid, load, rng);
        LayCorners(data.grid, load);
    }
    PlaceObstacles(data.grid, band, load, rng);
    GuardLayers(data.grid, band, load, rng);
    if (IsBossLevel(level)) data.boss = BossFor(level, data.grid, tuned);
    return data;
}

bool Accepted(const LevelData& data, const Band& band, int level) {
    return CountCells(data.grid) >= band.min_cells && Validate(data, level).empty();
}

}  // namespace

LevelData GenerateLevel(std::uint64_t seed, int level) {
    return GenerateLevel(seed, level, TunedLoad(level), TunedOpen(level));
}

LevelData GenerateLevel(std::uint64_t seed, int level, int tuned_load) {
    return GenerateLevel(seed, level, tuned_load, TunedOpen(level));
}

LevelData GenerateLevel(std::uint64_t seed, int level, int tuned_load, int tuned_open) {
    if (level <= kHandMadeLevels) return HandMadeLevel(level);
    const int tuned = std::clamp(tuned_load, kMinTunedLoad, kMaxTunedLoad);
    // Bosses clear jewels against a clock and carry no stars to win: opening is for star levels.
    const int open = IsBossLevel(level) ? 0 : std::clamp(tuned_open, 0, kMaxTunedOpen);
    const Band band = Opened(BandFor(level), open);
    // An opened level draws from a stream of its own, so each opening step is a fresh draw
    // (as each load step is); without opening the stream is the level's usual one.
    LevelRng rng(open == 0 ? seed : seed ^ (0xA24BAED4963EE407ULL * static_cast<std::uint64_t>(open)), level);
    // A heavy star level keeps few places for lines; when no draw gets under the cap, the
    // accepted draw with the fewest is kept.
    const int maxSlots = IsBossLevel(level) || IsBreather(level) ? kFullBoardSlots : MaxLineSlots(tuned);
    std::optional<LevelData> fewest;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LevelData data = Draw(band, level, tuned, open, rng);
        if (!Accepted(data, band, level)) continue;
        const int slots = LineSlots(data.grid);
        if (slots <= maxSlots) return data;
        if (!fewest || slots < LineSlots(fewest->grid)) fewest = data;
    }
    if (fewest) return *fewest;
    // Every band draws full boards too, so this is only reached if the tables are broken; a
    // plain board with a layered middle row is always playable.
    LevelData data;
    data.grid = FullBoard();
    if (IsBossLevel(level)) {
        data.boss = BossFor(level, data.grid, tuned);
    } else {
        for (int x = 2; x <= 4; ++x) data.grid[x][kRows / 2] = 2;
    }
    return data;
}

}  // namespace levelgen
