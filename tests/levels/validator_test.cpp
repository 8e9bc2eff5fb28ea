// The validator must turn down every layout that cannot be played to its end, and name why.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "level_design/board_reach.h"
#include "level_design/first_levels.h"
#include "level_design/validator.h"

namespace levelgen {
namespace {

// An ordinary board with one layered cell in the middle, rows written top first; `top` and
// `bottom` replace the first and last of its nine lines when given.
constexpr const char* kPlainRow = "1 1 1 1 1 1 1\n";

LevelData Board(const std::string& rows, std::optional<BossParams> boss = std::nullopt) {
    return {GridFromRows(rows.c_str()), boss};
}

std::string Repeat(const std::string& row, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += row;
    return out;
}

// Eight plain rows around one given row, placed `at` lines from the top.
std::string WithRow(const std::string& row, int at) {
    return Repeat(kPlainRow, at) + row + Repeat(kPlainRow, kRows - 1 - at);
}

const BossParams kBoss{40, 90, 1};

std::set<ProblemKind> Kinds(const std::vector<Problem>& problems) {
    std::set<ProblemKind> kinds;
    for (const Problem& p : problems) kinds.insert(p.kind);
    return kinds;
}

struct BadCase {
    const char* name;
    LevelData data;
    int level;
    std::set<ProblemKind> expected;
};

std::vector<BadCase> BadCases() {
    const std::string layered_middle = WithRow("1 1 1 2 1 1 1\n", 4);
    return {
        {"effect_one_has_no_meaning", Board(WithRow("1 1 11 2 1 1 1\n", 4)), 4, {ProblemKind::kBadCode}},
        {"type_five_is_an_overlay_sprite", Board(WithRow("1 1 5 2 1 1 1\n", 4)), 4, {ProblemKind::kBadCode}},
        {"twenty_is_not_the_canonical_two",
         Board(WithRow("1 1 1 20 1 1 1\n", 4)),
         4,
         {ProblemKind::kBadCode}},
        {"ten_has_no_type", Board(WithRow("1 1 1 10 1 1 1\n", 4)), 4, {ProblemKind::kBadCode}},
        {"negative_code", Board(WithRow("1 1 1 -1 1 1 1\n", 4)), 4, {ProblemKind::kBadCode}},
        {"too_few_cells",
         Board(Repeat("0 0 0 0 0 0 0\n", 3) + Repeat("0 1 1 2 1 1 0\n", 2) + Repeat("0 1 1 1 1 1 0\n", 1) +
               Repeat("0 0 0 0 0 0 0\n", 3)),
         4,
         {ProblemKind::kTooFewCells}},
        // The top-left lock has a hole beside it and, below it, only cells that stay empty
        // until it breaks: nothing can ever break it.
        {"sealed_column",
         Board("14 0 1 1 1 1 1\n" + Repeat(kPlainRow, 3) + "1 1 1 2 1 1 1\n" + Repeat(kPlainRow, 4)),
         4,
         {ProblemKind::kSealedColumn}},
        // The middle column's lowest cell stands alone in its row: nothing can clear it once
        // the star sits right above it.
        {"star_goal_on_no_row_of_three",
         Board(Repeat(kPlainRow, 4) + "1 1 1 2 1 1 1\n" + Repeat(kPlainRow, 3) + "0 0 0 1 0 0 0\n"),
         4,
         {ProblemKind::kStarUnreachable}},
        // A star entering the right column would already stand in its lowest cell.
        {"star_entry_column_is_one_cell",
         Board(kPlainRow + Repeat("1 1 1 1 1 1 0\n", 3) + "1 1 1 2 1 1 0\n" + Repeat("1 1 1 1 1 1 0\n", 4)),
         4,
         {ProblemKind::kStarUnreachable}},
        {"lone_cell_on_top",
         Board("0 0 0 1 0 0 0\n1 1 1 0 1 1 1\n" + Repeat(kPlainRow, 2) + "1 1 1 2 1 1 1\n" +
               Repeat(kPlainRow, 4)),
         4,
         {ProblemKind::kUnmatchableCell}},
        // Three iced cells cut off by holes: no neighbour of theirs can ever be removed.
        {"walled_in_ice",
         Board(Repeat(kPlainRow, 5) + "0 1 1 1 1 1 1\n" + Repeat("15 0 1 1 1 1 1\n", 3), kBoss),
         3,
         {ProblemKind::kStuckObstacle}},
        // Ice on every other cell: no two free cells side by side, so no swap at all.
        {"checkered_ice",
         Board(Repeat("15 1 15 1 15 1 15\n1 15 1 15 1 15 1\n", 4) + "15 1 15 1 15 1 15\n", kBoss),
         3,
         {ProblemKind::kNoMove, ProblemKind::kStuckObstacle}},
        {"ordinary_level_without_layers", Board(Repeat(kPlainRow, 9)), 4, {ProblemKind::kNoLayeredCell}},
        {"boss_with_layers", Board(layered_middle, kBoss), 3, {ProblemKind::kUnwantedLayers}},
        {"classic_with_layers", Board(layered_middle), kClassicLevel, {ProblemKind::kUnwantedLayers}},
        {"boss_without_tail", Board(Repeat(kPlainRow, 9)), 3, {ProblemKind::kBadBossParams}},
        {"boss_health_zero",
         Board(Repeat(kPlainRow, 9), BossParams{0, 90, 1}),
         3,
         {ProblemKind::kBadBossParams}},
        {"boss_time_negative",
         Board(Repeat(kPlainRow, 9), BossParams{40, -5, 2}),
         6,
         {ProblemKind::kBadBossParams}},
        {"boss_number_four",
         Board(Repeat(kPlainRow, 9), BossParams{40, 90, 4}),
         9,
         {ProblemKind::kBadBossParams}},
        {"boss_tail_on_ordinary_level", Board(layered_middle, kBoss), 4, {ProblemKind::kBadBossParams}},
    };
}

TEST(Validator, RejectsEachBadLayoutForItsOwnReason) {
    for (const BadCase& c : BadCases()) {
        std::string found;
        const auto problems = Validate(c.data, c.level);
        for (const Problem& p : problems) found += "\n  " + Describe(p);
        EXPECT_EQ(Kinds(problems), c.expected) << c.name << found;
    }
}

TEST(Validator, PointsAtTheCellConcerned) {
    const auto sealed = Validate(
        Board("14 0 1 1 1 1 1\n" + Repeat(kPlainRow, 3) + "1 1 1 2 1 1 1\n" + Repeat(kPlainRow, 4)), 4);
    ASSERT_EQ(sealed.size(), 1u);
    EXPECT_EQ(sealed[0].x, 0);
    EXPECT_EQ(sealed[0].y, 8);
    const auto bad_code = Validate(Board(WithRow("1 1 11 2 1 1 1\n", 4)), 4);
    ASSERT_EQ(bad_code.size(), 1u);
    EXPECT_EQ(bad_code[0].x, 2);
    EXPECT_EQ(bad_code[0].y, 4);
}

struct GoodCase {
    const char* name;
    LevelData data;
    int level;
};

TEST(Validator, AcceptsPlayableLayouts) {
    const GoodCase cases[] = {
        {"hand_made_first_level", HandMadeLevel(1), 1},
        {"classic_board", ClassicBoard(), kClassicLevel},
        // A lock with holes at both sides still breaks from the jewel above it.
        {"lock_broken_from_above",
         Board(Repeat(kPlainRow, 4) + "1 0 14 0 1 1 1\n" + "1 1 1 2 1 1 1\n" + Repeat(kPlainRow, 3)), 4},
        // A locked top cell stops refill of its column only until a side neighbour is removed.
        {"locked_top_cell",
         Board("1 14 1 1 1 1 1\n" + Repeat(kPlainRow, 3) + "1 1 1 2 1 1 1\n" + Repeat(kPlainRow, 4)), 4},
        // Jewels fall over the gap row, so the lower island fills and the star crosses it.
        {"islands_over_a_gap_row",
         Board(Repeat(kPlainRow, 3) + "0 0 0 0 0 0 0\n" + Repeat(kPlainRow, 2) + "1 1 2 2 2 1 1\n" +
               Repeat(kPlainRow, 2)),
         5},
        // The star's column ends two rows up; its goal there is on a full row.
        {"goal_above_holes",
         Board(Repeat(kPlainRow, 5) + "1 1 1 2 1 1 1\n" + kPlainRow + Repeat("1 1 1 0 1 1 1\n", 2)), 7},
        {"iced_layers_between_plain_cells", Board(WithRow("1 15 25 25 25 15 1\n", 4)), 8},
        {"boss_with_ice", Board(WithRow("1 15 1 15 1 15 1\n", 3), BossParams{120, 150, 3}), 60},
    };
    for (const GoodCase& c : cases) {
        std::string found;
        for (const Problem& p : Validate(c.data, c.level)) found += "\n  " + Describe(p);
        EXPECT_TRUE(found.empty()) << c.name << found;
    }
}

TEST(BoardReach, CellsBelowTheHighestLockStartEmpty) {
    const Grid grid =
        GridFromRows((Repeat(kPlainRow, 4) + "1 1 14 1 1 1 1\n" + Repeat(kPlainRow, 4)).c_str());
    const CellMask fill = StartingFill(grid);
    for (int y = 0; y < kRows; ++y) {
        EXPECT_EQ(fill[2][y], y >= 4) << "row " << y;
        EXPECT_TRUE(fill[1][y]);
    }
}

TEST(BoardReach, MoveSearchDoesNotCountTheMovedJewelsOldCell) {
    const std::string iced = "15 15 15 15 15 15 15\n";
    // Only free cells in one column: a swap inside a line just reorders it.
    const Grid column = GridFromRows((Repeat(iced, 6) + Repeat("1 15 15 15 15 15 15\n", 3)).c_str());
    EXPECT_FALSE(StartCanHoldMove(column));
    // A pair with a free cell beside its end and another above that: the jewel above can
    // drop into the end cell and make three.
    const Grid ell =
        GridFromRows((Repeat(iced, 7) + "15 15 1 15 15 15 15\n" + "1 1 1 15 15 15 15\n").c_str());
    EXPECT_TRUE(StartCanHoldMove(ell));
    const Grid pair =
        GridFromRows((Repeat(iced, 7) + "15 15 1 15 15 15 15\n" + "1 1 15 15 15 15 15\n").c_str());
    EXPECT_FALSE(StartCanHoldMove(pair)) << "the drop target is iced";
}

}  // namespace
}  // namespace levelgen
