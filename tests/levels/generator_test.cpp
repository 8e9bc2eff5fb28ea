// The generator is repeatable, keeps the rules for any seed, and makes the curve it promises:
// gentle first levels, obstacles brought in one at a time, loads rising band by band.

#include <gtest/gtest.h>

#include <set>

#include "level_design/difficulty.h"
#include "level_design/first_levels.h"
#include "level_design/generator.h"
#include "level_design/level_rng.h"
#include "level_design/level_text.h"
#include "level_design/shapes.h"
#include "level_design/validator.h"

namespace levelgen {
namespace {

int CountEffect(const Grid& grid, int effect) {
    int n = 0;
    for (const auto& column : grid)
        for (int code : column) n += code != 0 && EffectOf(code) == effect ? 1 : 0;
    return n;
}

int FirstLevelWith(int effect) {
    for (int level = 1; level <= kLevelCount; ++level)
        if (CountEffect(GenerateLevel(kDefaultSeed, level).grid, effect) > 0) return level;
    return 0;
}

TEST(Generator, SameSeedSameLevelsOtherSeedOtherLevels) {
    int differing = 0;
    for (int level = 10; level <= 100; ++level) {
        const std::string a = FormatLevel(GenerateLevel(kDefaultSeed, level));
        EXPECT_EQ(a, FormatLevel(GenerateLevel(kDefaultSeed, level))) << level;
        differing += a != FormatLevel(GenerateLevel(kDefaultSeed + 1, level)) ? 1 : 0;
    }
    EXPECT_GT(differing, 80);
}

TEST(Generator, EveryLevelOfOtherSeedsKeepsTheRules) {
    for (std::uint64_t seed : {1ull, 2ull, 0xDEADBEEFull}) {
        for (int level = 1; level <= kLevelCount; ++level) {
            const auto problems = Validate(GenerateLevel(seed, level), level);
            for (const Problem& p : problems)
                ADD_FAILURE() << "seed " << seed << " level " << level << ": " << Describe(p);
        }
    }
}

TEST(Generator, FirstLevelIsAnEasyFullBoard) {
    const Grid grid = GenerateLevel(kDefaultSeed, 1).grid;
    EXPECT_GE(CountCells(grid), 60);
    EXPECT_GE(CountLayered(grid), 1);
    EXPECT_LE(CountLayered(grid), 5);
    EXPECT_EQ(CountEffect(grid, kEffectIce) + CountEffect(grid, kEffectLock), 0);
}

TEST(Generator, ObstaclesArriveOneAtATime) {
    const int first_ice = FirstLevelWith(kEffectIce);
    const int first_lock = FirstLevelWith(kEffectLock);
    ASSERT_GT(first_ice, 1);
    ASSERT_GT(first_lock, 1);
    EXPECT_NE(first_ice, first_lock);
    // Each newcomer's first level shows it alone.
    EXPECT_EQ(CountEffect(GenerateLevel(kDefaultSeed, first_ice).grid, kEffectLock), 0);
    EXPECT_EQ(CountEffect(GenerateLevel(kDefaultSeed, first_lock).grid, kEffectIce), 0);
}

TEST(Generator, LoadGrowsFromBandToBand) {
    double last_layers = 0;
    double last_obstacles = 0;
    for (const Band& band : Bands()) {
        double layers = 0;
        double obstacles = 0;
        int ordinary = 0;
        for (int level = band.first_level; level <= band.last_level; ++level) {
            const Grid grid = GenerateLevel(kDefaultSeed, level).grid;
            obstacles += CountEffect(grid, kEffectIce) + CountEffect(grid, kEffectLock);
            if (IsBossLevel(level)) continue;
            ++ordinary;
            for (const auto& column : grid)
                for (int code : column) layers += LayersOf(code);
        }
        layers /= ordinary;
        obstacles /= band.last_level - band.first_level + 1;
        EXPECT_GT(layers, last_layers) << band.name;
        EXPECT_GT(obstacles, last_obstacles) << band.name;
        last_layers = layers;
        last_obstacles = obstacles;
    }
}

TEST(Generator, OutlinesVary) {
    std::set<Grid> outlines;
    int with_holes = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        Grid outline = GenerateLevel(kDefaultSeed, level).grid;
        for (auto& column : outline)
            for (int& code : column) code = code != 0 ? 1 : 0;
        with_holes += CountCells(outline) < kColumns * kRows ? 1 : 0;
        outlines.insert(outline);
    }
    EXPECT_GT(outlines.size(), 150u);
    EXPECT_GT(with_holes, kLevelCount / 2);
}

TEST(Difficulty, BandsCoverEveryGeneratedLevelOnce) {
    int next = kHandMadeLevels + 1;
    for (const Band& band : Bands()) {
        EXPECT_EQ(band.first_level, next) << band.name;
        EXPECT_LE(band.first_level, band.last_level) << band.name;
        EXPECT_GE(band.min_cells, kMinCells) << band.name;
        EXPECT_LE(band.max_layers, kMaxLayers) << band.name;
        next = band.last_level + 1;
    }
    EXPECT_EQ(next, kLevelCount + 1);
}

TEST(Difficulty, BossClocksOpenUpForSplitBoardsBreathersAndNewBands) {
    const Grid full = FullBoard();
    // Columns 1, 3 and 5 cut out: lines can only be made down the four columns left.
    Grid small = FullBoard();
    for (int x = 1; x < kColumns; x += 2)
        for (int y = 0; y < kRows; ++y) small[x][y] = 0;
    for (int level : {12, 150, 300, 450, 702, 720}) {
        SCOPED_TRACE(level);
        const BossParams on_full = BossFor(level, full), on_small = BossFor(level, small);
        EXPECT_EQ(on_small.health, on_full.health);
        EXPECT_GT(on_small.time_limit, on_full.time_limit * 3 / 2);
    }
    // A breather boss (every tenth level) has less health than the bosses around it.
    for (int breather : {51, 111, 201, 411, 651}) {
        SCOPED_TRACE(breather);
        ASSERT_TRUE(IsBreather(breather) && IsBossLevel(breather));
        EXPECT_LT(BossFor(breather, full).health, BossFor(breather - 3, full).health);
        EXPECT_LT(BossFor(breather, full).health, BossFor(breather + 3, full).health);
    }
    // Each band ends on a tighter clock than the next one starts with (as the band table
    // draws them; the tuning loop then moves single levels a step or two).
    for (std::size_t b = 1; b < Bands().size(); ++b) {
        int last = Bands()[b - 1].last_level, first = Bands()[b].first_level;
        while (!IsBossLevel(last) || IsBreather(last)) --last;
        while (!IsBossLevel(first) || IsBreather(first)) ++first;
        SCOPED_TRACE(Bands()[b].name);
        const BossParams end = BossFor(last, full, 0), start = BossFor(first, full, 0);
        EXPECT_GT(static_cast<double>(start.time_limit) / start.health,
                  static_cast<double>(end.time_limit) / end.health);
        EXPECT_GT(start.time_limit, end.time_limit);
    }
}

TEST(Difficulty, ATuningStepMakesALevelHeavierOrItsBossClockShorter) {
    // The tuning loop relies on each step up asking more of the player.
    const Grid full = FullBoard();
    for (int level : {150, 450, 702}) {
        SCOPED_TRACE(level);
        EXPECT_LT(BossFor(level, full, 2).time_limit, BossFor(level, full, 0).time_limit);
        EXPECT_GT(BossFor(level, full, -2).time_limit, BossFor(level, full, 0).time_limit);
        EXPECT_EQ(BossFor(level, full, 2).health, BossFor(level, full, 0).health);
    }
    auto layers = [](const Grid& g) {
        int n = 0;
        for (const auto& column : g)
            for (int code : column) n += LayersOf(code);
        return n;
    };
    // Each step is also a new draw, so one level may come out lighter; over a stretch of
    // levels a step up always weighs more.
    for (int first : {100, 400, 650}) {
        SCOPED_TRACE(first);
        double lighter = 0, plain = 0, heavier = 0;
        for (int level = first; level < first + 30; ++level) {
            if (IsBossLevel(level)) continue;
            lighter += layers(GenerateLevel(kDefaultSeed, level, -3).grid);
            plain += layers(GenerateLevel(kDefaultSeed, level, 0).grid);
            heavier += layers(GenerateLevel(kDefaultSeed, level, 3).grid);
            ASSERT_TRUE(Validate(GenerateLevel(kDefaultSeed, level, kMaxTunedLoad), level).empty()) << level;
        }
        EXPECT_LT(lighter, plain);
        EXPECT_LT(plain, heavier);
    }
}

// A board split in two: a row of holes at least five wide, or a hole column at least four tall.
bool IsSplit(const Grid& g) {
    for (int y = 1; y < kRows - 1; ++y) {
        int run = 0;
        for (int x = 0; x < kColumns; ++x) {
            run = g[x][y] == 0 ? run + 1 : 0;
            if (run >= 5) return true;
        }
    }
    for (int x = 1; x < kColumns - 1; ++x) {
        int run = 0;
        for (int y = 0; y < kRows; ++y) {
            run = g[x][y] == 0 ? run + 1 : 0;
            if (run >= 4) return true;
        }
    }
    return false;
}

TEST(Difficulty, LateLevelsAreSplitMoreOftenAndMoreSoTunedUp) {
    auto splitShare = [](int first, int last, int tuned) {
        int split = 0, n = 0;
        for (int level = first; level <= last; ++level) {
            if (IsBossLevel(level) || IsBreather(level)) continue;
            ++n;
            split += IsSplit(GenerateLevel(kDefaultSeed, level, tuned).grid) ? 1 : 0;
        }
        return static_cast<double>(split) / n;
    };
    const double early = splitShare(10, 90, 0), late = splitShare(541, 720, 0);
    EXPECT_LT(early, 0.2);
    EXPECT_GT(late, 0.5);
    EXPECT_GT(splitShare(541, 720, 3), late);
    EXPECT_LT(splitShare(541, 720, -3), late);
}

TEST(Difficulty, HeavyStepsCutTheBoardsLinesOfStarLevelsOnly) {
    // Past the split-free steps each step up leaves a star level fewer places for lines, which
    // is what makes an open board won in every play lose some; a boss keeps its board.
    for (int first : {200, 450, 650}) {
        SCOPED_TRACE(first);
        int levels = 0, underCap = 0;
        double light = 0, heavy = 0, heaviest = 0;
        for (int level = first; level < first + 40; ++level) {
            if (IsBossLevel(level)) {
                EXPECT_EQ(LineSlots(GenerateLevel(kDefaultSeed, level, kMaxTunedLoad).grid),
                          LineSlots(GenerateLevel(kDefaultSeed, level, kSplitFreeSteps).grid))
                    << level;
                continue;
            }
            if (IsBreather(level)) continue;
            ++levels;
            light += LineSlots(GenerateLevel(kDefaultSeed, level, kSplitFreeSteps).grid);
            heavy += LineSlots(GenerateLevel(kDefaultSeed, level, kSplitFreeSteps + 3).grid);
            const int slots = LineSlots(GenerateLevel(kDefaultSeed, level, kMaxTunedLoad).grid);
            heaviest += slots;
            underCap += slots <= MaxLineSlots(kMaxTunedLoad) ? 1 : 0;
        }
        EXPECT_LT(heavy, light);
        EXPECT_LT(heaviest, heavy);
        // The cap is met nearly always; the rare miss keeps the fewest lines drawn.
        EXPECT_GE(underCap, levels * 9 / 10);
    }
}

TEST(Difficulty, AnOpeningStepMakesBiggerBoardsSplitLessOftenAndLeavesBossesAlone) {
    // The tuning loop opens a star level to let it be won faster: over a stretch of levels an
    // opened board has more cells and is split less often, and every opened level still keeps
    // the rules.
    for (int first : {200, 450, 650}) {
        SCOPED_TRACE(first);
        int plainCells = 0, openCells = 0, plainSplit = 0, openSplit = 0;
        for (int level = first; level < first + 40; ++level) {
            const int load = TunedLoad(level);
            if (IsBossLevel(level)) {
                // Bosses carry no stars: opening does not change them.
                EXPECT_EQ(FormatLevel(GenerateLevel(kDefaultSeed, level, load, 3)),
                          FormatLevel(GenerateLevel(kDefaultSeed, level, load, 0)));
                continue;
            }
            if (IsBreather(level)) continue;
            const Grid plain = GenerateLevel(kDefaultSeed, level, load + 3, 0).grid;
            const Grid open = GenerateLevel(kDefaultSeed, level, load + 3, kMaxTunedOpen).grid;
            plainCells += CountCells(plain);
            openCells += CountCells(open);
            plainSplit += IsSplit(plain) ? 1 : 0;
            openSplit += IsSplit(open) ? 1 : 0;
            for (int step = 1; step <= kMaxTunedOpen; ++step)
                ASSERT_TRUE(Validate(GenerateLevel(kDefaultSeed, level, kMaxTunedLoad, step), level).empty())
                    << level << " opened " << step;
        }
        EXPECT_GT(openCells, plainCells);
        EXPECT_LT(openSplit, plainSplit);
    }
}

TEST(Difficulty, PatternsAreNoShallowerThanTheBandsFloor) {
    for (const Band& band : Bands()) {
        SCOPED_TRACE(band.name);
        for (int level = band.first_level; level <= band.last_level; ++level) {
            if (IsBossLevel(level) || IsBreather(level)) continue;
            const int floor =
                CurveValue(band.depth_floor_lo, band.depth_floor_hi, BandProgress(band, level), 0);
            const Grid grid = GenerateLevel(kDefaultSeed, level).grid;
            for (int x = 0; x < kColumns; ++x)
                for (int y = 0; y < kRows; ++y) {
                    const int layers = LayersOf(grid[x][y]);
                    if (layers > 0) {
                        ASSERT_GE(layers, floor) << "level " << level << " at " << x << "," << y;
                    }
                }
        }
    }
}

TEST(LevelRng, StaysInRangeAndReachesEveryValue) {
    LevelRng rng(kDefaultSeed, 42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = rng.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(rng.Range(5, 5), 5);
}

TEST(LevelRng, EachLevelHasItsOwnStream) {
    LevelRng a(kDefaultSeed, 10), b(kDefaultSeed, 10), c(kDefaultSeed, 11);
    const std::uint64_t first = a.Next();
    EXPECT_EQ(first, b.Next());
    EXPECT_NE(first, c.Next());
}

}  // namespace
}  // namespace levelgen
