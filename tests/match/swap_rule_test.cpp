// The one swap rule: its verdicts, and that the swap's own match lists and the move search
// agree with it on every pair of many random boards.
#include <functional>
#include <random>

#include "match/swap_rule.h"
#include "match/ulti.h"
#include "match_fixture.h"

namespace matchtest {
namespace {

using swap_rule::SwapBoard;
using swap_rule::Verdict;

// A board of plain cells whose resting jewels line up nowhere: kinds 0-3 in a 2 x 2 pattern.
SwapBoard Quiet() {
    SwapBoard b{};
    // The kind depends on whether x and y are odd: row 0 reads 0 1 0 1 and row 1 reads 2 3 2 3. No
    // two neighbours match, so any line a case finds comes from the jewels it placed itself.
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) b[x][y] = {true, 0, x % 2 + 2 * (y % 2), true};
    return b;
}

// Row 0: 4 4 5, row 1: . . 4 — (2,0) and (2,1) swap into 4 4 4.
SwapBoard Three() {
    SwapBoard b = Quiet();
    // The row through (2,0) lacks only its third 4, and (3,0) keeps its quiet kind 1, so the swap
    // gives exactly three. The 5 going up to (2,1) meets no other 5, so the verdict rests on the 4
    // alone.
    b[0][0].kind = b[1][0].kind = b[2][1].kind = 4;
    b[2][0].kind = 5;
    return b;
}

// One judged pair: change edits a fresh Three() board, then a and b are swapped on it. A case need
// only state how it differs from the board whose (2,0) and (2,1) swap is accepted.
struct VerdictCase {
    const char* name;
    std::function<void(SwapBoard&)> change;
    swap_rule::Spot a, b;
    Verdict expected;
};

// GoogleTest finds this by overload and prints the case's name on failure; without it the struct,
// which has no stream operator, would show as raw bytes.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, OfTheSwapRule) {
    const VerdictCase& c = GetParam();
    SwapBoard b = Three();
    c.change(b);
    EXPECT_EQ(swap_rule::Judge(b, c.a, c.b), c.expected);
    EXPECT_EQ(swap_rule::Judge(b, c.b, c.a), c.expected) << "the rule does not depend on the order";
}

// For cases judged on the unchanged board, where the chosen spots alone decide the verdict.
void Nothing(SwapBoard&) {}

// Where an obstacle lies decides the verdict: on either swapped cell it is Obstacle, but on (1,0)
// the pair itself may move and the iced 4 just does not count, which leaves no line. off_the_board
// starts from a real cell and reaches x = 7, one past the last column.
INSTANTIATE_TEST_SUITE_P(
    Rule, Verdicts,
    ::testing::Values(VerdictCase{"a_line_of_three", Nothing, {2, 0}, {2, 1}, Verdict::Accepted},
                      VerdictCase{"no_line", Nothing, {3, 0}, {3, 1}, Verdict::NoLine},
                      VerdictCase{"diagonal", Nothing, {2, 0}, {3, 1}, Verdict::NotNeighbours},
                      VerdictCase{"two_apart", Nothing, {2, 0}, {4, 0}, Verdict::NotNeighbours},
                      VerdictCase{"off_the_board", Nothing, {6, 0}, {7, 0}, Verdict::NotNeighbours},
                      VerdictCase{"empty_partner",
                                  [](SwapBoard& b) { b[2][1].kind = swap_rule::kNoJewel; },
                                  {2, 0},
                                  {2, 1},
                                  Verdict::NoJewel},
                      VerdictCase{"falling_jewel",
                                  [](SwapBoard& b) { b[2][1].resting = false; },
                                  {2, 0},
                                  {2, 1},
                                  Verdict::NotResting},
                      VerdictCase{"ice_on_the_mover",
                                  [](SwapBoard& b) { b[2][1].effect = CellEffects::ICE; },
                                  {2, 0},
                                  {2, 1},
                                  Verdict::Obstacle},
                      VerdictCase{"lock_on_the_partner",
                                  [](SwapBoard& b) { b[2][0].effect = CellEffects::LOCK; },
                                  {2, 0},
                                  {2, 1},
                                  Verdict::Obstacle},
                      VerdictCase{"ice_in_the_line",
                                  [](SwapBoard& b) { b[1][0].effect = CellEffects::ICE; },
                                  {2, 0},
                                  {2, 1},
                                  Verdict::NoLine},
                      VerdictCase{"colour_with_anything",
                                  [](SwapBoard& b) { b[4][4].kind = JewelKinds::COLOUR; },
                                  {4, 4},
                                  {4, 5},
                                  Verdict::Accepted},
                      VerdictCase{"two_colour_jewels",
                                  [](SwapBoard& b) { b[4][4].kind = b[4][5].kind = JewelKinds::COLOUR; },
                                  {4, 4},
                                  {4, 5},
                                  Verdict::Accepted},
                      VerdictCase{"star_with_colour",
                                  [](SwapBoard& b) {
                                      // A colour jewel is accepted with an ordinary partner
                                      // without a line, so the star has to be ruled out before
                                      // that acceptance applies.
                                      b[4][4].kind = JewelKinds::COLOUR;
                                      b[4][5].kind = JewelKinds::STAR;
                                  },
                                  {4, 4},
                                  {4, 5},
                                  Verdict::StarWithColour},
                      // The star makes no line, but its partner may.
                      VerdictCase{"star_whose_partner_lines_up",
                                  [](SwapBoard& b) { b[2][0].kind = JewelKinds::STAR; },
                                  {2, 0},
                                  {2, 1},
                                  Verdict::Accepted},
                      // 4 at (2,1) moving down must not count itself: with (2,2) a 4 too, the column through
                      // (2,0) is 4 (2,1) [its own cell] — only the row makes the line.
                      VerdictCase{"own_cell_left_out",
                                  [](SwapBoard& b) {
                                      // This cuts row 0 to 0 4 5, so the 4 arriving at (2,0) finds
                                      // only (1,0) beside it, a pair.
                                      b[0][0].kind = 0;
                                      // After the swap column 2 reads 4 5 4 from the bottom. A
                                      // rule that still saw the 4 in its old cell (2,1) would
                                      // count 4 4 4 here and accept.
                                      b[2][2].kind = 4;
                                  },
                                  {2, 0},
                                  {2, 1},
                                  Verdict::NoLine}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// An obstacle bounces as well. A pair with an empty slot or a jewel that is not resting is refused
// without a bounce, and an accepted swap has nothing to bounce back from.
TEST(SwapRule, OnlyTheStarWithTheColourJewelAndNoLineBounce) {
    EXPECT_TRUE(swap_rule::Bounces(Verdict::NoLine));
    EXPECT_TRUE(swap_rule::Bounces(Verdict::Obstacle));
    EXPECT_TRUE(swap_rule::Bounces(Verdict::StarWithColour));
    EXPECT_FALSE(swap_rule::Bounces(Verdict::NotResting));
    EXPECT_FALSE(swap_rule::Bounces(Verdict::NoJewel));
    EXPECT_FALSE(swap_rule::Bounces(Verdict::Accepted));
}

// The rule against the game on random boards with locks, ice, holes, empty slots, colour
// jewels and the star.
class RuleAgreement : public MatchTest {
  protected:
    // The top row comes first, so the last string is y = 0. A 0 is a hole, and RandomJewels reads
    // the same layout so that it puts no jewel there.
    static Rows Cells() {
        return {"1 1 14 1 1 1 1", "1 1 1 1 15 1 1", "1 0 1 1 1 1 1", "1 1 1 15 1 1 1", "1 1 1 1 1 0 1",
                "1 14 1 1 1 1 1", "1 1 1 1 1 1 15", "1 1 1 1 0 1 1", "15 1 1 1 1 1 1"};
    }
    // Nine rows of tokens on the cells. Crowded boards (few kinds, colour jewels) are full of
    // moves; sparse ones (six kinds, no colour jewel) are often dead.
    static Rows RandomJewels(std::mt19937& rng, bool crowded) {
        const Rows cells = Cells();
        Rows out;
        for (int r = 0; r < 9; ++r) {
            std::istringstream in(cells[r]);
            std::string row, code;
            while (in >> code) {
                // The branches below share this one roll, so their order sets the odds. On a real
                // cell, 0 to 2 leaves the slot empty; crowded boards give 3 to 5 to colour jewels
                // and 6 to 7 to stars, while sparse boards give all of 3 to 7 to stars. The rest
                // become plain jewels.
                const int roll = static_cast<int>(rng() % 100);
                std::string t;
                if (code == "0" || roll < 3)
                    t = "-";
                else if (crowded && roll < 6)
                    t = "8";
                else if (roll < 8)
                    t = "99";
                else
                    t = std::to_string(rng() % (crowded ? 3 : 6));
                row += t + " ";
            }
            out.push_back(row);
        }
        return out;
    }
    // The match list j would have in the cell of into, found without moving anything: j's own kind
    // is looked up along the column and row of the other's position, then both are merged with j.
    // Both jewels must exist.
    static MatchList ListAt(JewelObj* j, JewelObj* into) {
        const int t = j->jewel.JewelType;
        const engine::Vector2 p = into->jewel.JewelPosition;
        return Ulti::ListPlus(j->GetCollumn(p, t, nullptr), j->GetRow(p, t, nullptr), j);
    }
    // Any effect other than 0 counts, whichever it is. It dereferences j, so it may be asked only
    // after the null check.
    static bool OnObstacle(JewelObj* j) { return CellAt(j->X(), j->Y())->cell.CellEffect != 0; }
};

TEST_F(RuleAgreement, TheSwapsListsAndTheSearchAgreeWithTheRuleOnRandomBoards) {
    Play(Cells());
    // The fixed seed makes every run judge the same boards, so the board number in a failure
    // message is enough to find it again. The engine's output is set by the standard, and taking
    // remainders keeps it the same on every platform.
    std::mt19937 rng(2024);
    int accepted = 0, refused = 0, boardsWithAMove = 0;
    for (int board = 0; board < 300; ++board) {
        Place(RandomJewels(rng, board % 2 == 0));
        // Taken once the jewels are placed and used for the whole board, which holds because the
        // loop only asks questions and swaps nothing.
        const SwapBoard now = swap_rule::BoardNow();
        bool anyMove = false;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    // Looking only right and up visits each neighbouring pair once: 54 across and
                    // 56 upward on a 7 by 9 board, 110 in all.
                    if (x + dx >= kBoardWidth || y + dy >= kBoardHeight) continue;
                    JewelObj* a = At(x, y);
                    JewelObj* b = At(x + dx, y + dy);
                    const bool rule = swap_rule::Accepted(now, {x, y}, {x + dx, y + dy});
                    anyMove = anyMove || rule;
                    (rule ? accepted : refused) += 1;
                    // Holes and empty slots give no jewel. The rule must refuse such a pair, and
                    // the lists below could not be built from it.
                    if (!a || !b) {
                        EXPECT_FALSE(rule);
                        continue;
                    }
                    // What the swap's resolution will see: the lists it removes.
                    const int ta = a->jewel.JewelType, tb = b->jewel.JewelType;
                    const bool colour = ta == JewelKinds::COLOUR || tb == JewelKinds::COLOUR;
                    const bool star = ta == JewelKinds::STAR || tb == JewelKinds::STAR;
                    // Either jewel may be the one that lines up, so both directions are tried; a
                    // list of three or more is a line.
                    const bool lines = ListAt(a, b).size() >= 3 || ListAt(b, a).size() >= 3;
                    // The rule restated from the game's own data: obstacles and the star with a
                    // colour jewel refuse outright, and only then does a colour jewel or a line
                    // accept.
                    const bool expected =
                        !OnObstacle(a) && !OnObstacle(b) && !(colour && star) && (colour || lines);
                    ASSERT_EQ(rule, expected) << "board " << board << " swap (" << x << ", " << y
                                              << ") with (" << x + dx << ", " << y + dy << ")";
                }
        // Despite its name this returns true when a move exists, so it is compared with anyMove
        // directly and not negated.
        const bool found = Supporter::sp->isNoMoreMove();
        ASSERT_EQ(found, anyMove) << "board " << board;
        if (found) {
            boardsWithAMove += 1;
            // Read only after a successful search. The two entries hold the cells of the pair as
            // float coordinates, hence the casts.
            const auto& m = Supporter::sp->AvaiableMove;
            ASSERT_TRUE(swap_rule::Accepted(now, {static_cast<int>(m[0].x), static_cast<int>(m[0].y)},
                                            {static_cast<int>(m[1].x), static_cast<int>(m[1].y)}))
                << "the hint of board " << board << " points at a refused swap";
        }
    }
    // The boards exercised both answers.
    EXPECT_GT(accepted, 1000);
    // These floors keep the test from passing on one-sided boards. The 300 boards give 33000
    // judged pairs, and both verdicts must be well represented among them.
    EXPECT_GT(refused, 1000);
    EXPECT_GT(boardsWithAMove, 100);
    // At least one board must be dead, or the search's negative answer would go untested.
    EXPECT_LT(boardsWithAMove, 300);
}

}  // namespace
}  // namespace matchtest
