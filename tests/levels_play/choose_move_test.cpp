// The bot's choice of swap on boards it sees: it finds the lines the game accepts, leaves
// jewels under obstacles alone, prefers the swaps that move the level on, and steps aside
// from a swap the game has just refused.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board_view_fixture.h"

namespace autoplay {
namespace {
using namespace fixture;

TEST(ChooseMove, FindsTheOnlyLineAndNothingOnADeadBoard) {
    BoardView b = Filler();
    EXPECT_FALSE(ChooseMove(b));
    BottomMotif(b);
    EXPECT_TRUE(Is(ChooseMove(b), 2, 0, 3, 0));
    EXPECT_EQ(LineAt(b, kG, 2, 0, 3, 0), 3);
}

TEST(ChooseMove, JewelsUnderObstaclesNeitherMoveNorCount) {
    struct Case {
        const char* name;
        int x, y, effect;  // the obstacle put on one jewel of the bottom motif
    };
    for (const Case& c : {Case{"ice on the mover", 3, 0, 5}, Case{"lock on the mover", 3, 0, 4},
                          Case{"ice in the line", 0, 0, 5}, Case{"lock in the line", 1, 0, 4}}) {
        SCOPED_TRACE(c.name);
        BoardView b = Filler();
        BottomMotif(b);
        b.slots[c.x][c.y].effect = c.effect;
        EXPECT_FALSE(ChooseMove(b));
    }
}

TEST(ChooseMove, PrefersPeelingLayersWhereverTheyAre) {
    BoardView b = Filler();
    BottomMotif(b);
    TopMotif(b, 2);
    EXPECT_TRUE(Is(ChooseMove(b), 5, 8, 6, 8));
    // Without the layers the lower line is worth more: it shakes up more of the board.
    BoardView plain = Filler();
    BottomMotif(plain);
    TopMotif(plain, 0);
    EXPECT_TRUE(Is(ChooseMove(plain), 2, 0, 3, 0));
}

TEST(ChooseMove, BringsTheStarDownBeforeAnythingElse) {
    BoardView b = Filler();
    BottomMotif(b);
    Put(b, 3, 5, 99);  // the star, with a line waiting for the jewel below it
    Put(b, 3, 4, kG);
    Put(b, 2, 5, kG);
    Put(b, 4, 5, kG);
    EXPECT_TRUE(Is(ChooseMove(b), 3, 4, 3, 5));
}

TEST(ChooseMove, StepsAsideFromARefusedSwap) {
    BoardView b = Filler();
    BottomMotif(b);
    TopMotif(b, 2);
    const std::optional<Move> best = ChooseMove(b);
    ASSERT_TRUE(best);
    // Refused either way round, the other line is chosen.
    const Move reversed{best->x2, best->y2, best->x1, best->y1, best->value};
    for (const Move& refused : {*best, reversed}) EXPECT_TRUE(Is(ChooseMove(b, &refused), 2, 0, 3, 0));
    // With no other line, nothing is chosen: the driver decides whether to try it again.
    BoardView one = Filler();
    BottomMotif(one);
    const std::optional<Move> only = ChooseMove(one);
    ASSERT_TRUE(only);
    EXPECT_FALSE(ChooseMove(one, &*only));
}

// The bot asks the game's swap rule: on random views it finds a move exactly when the rule
// accepts one, and never picks a swap the rule refuses (the star with the colour jewel, a jewel
// under a lock, a slot whose jewel is still falling).
TEST(ChooseMove, PicksOnlySwapsTheGameAccepts) {
    std::mt19937 rng(77);
    int chosen = 0, none = 0;
    for (int round = 0; round < 400; ++round) {
        // Crowded rounds: three kinds and colour jewels, full of moves. Sparse rounds: the dead
        // filler with a few jewels of the motif kind dropped in, often still dead.
        BoardView b = Filler();
        const bool crowded = round % 2 == 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                Slot& s = b.slots[x][y];
                const int roll = static_cast<int>(rng() % 100);
                if (crowded) s.kind = static_cast<int>(rng() % 3);
                if (crowded && roll < 3) s.kind = 8;
                if (!crowded && roll < 12) s.kind = kG;
                if (roll >= 95) s.kind = roll % 2 ? 99 : -1;
                if (rng() % 10 == 0) s.effect = rng() % 2 ? 4 : 5;
            }
        const swap_rule::SwapBoard rules = ToSwapBoard(b);
        bool any = false;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                any = any || swap_rule::Accepted(rules, {x, y}, {x + 1, y}) ||
                      swap_rule::Accepted(rules, {x, y}, {x, y + 1});
        const std::optional<Move> m = ChooseMove(b);
        ASSERT_EQ(m.has_value(), any) << "round " << round;
        if (!m) {
            ++none;
            continue;
        }
        ++chosen;
        EXPECT_TRUE(swap_rule::Accepted(rules, {m->x1, m->y1}, {m->x2, m->y2})) << "round " << round;
    }
    EXPECT_GT(chosen, 50);
    EXPECT_GT(none, 50);
}

TEST(ChooseMove, NeverPairsTheStarWithTheColourJewel) {
    BoardView b = Filler();
    Put(b, 3, 4, 99);
    Put(b, 3, 5, 8);
    // The colour jewel's other neighbours are gone, so nothing else swaps with it.
    Put(b, 2, 5, -1);
    Put(b, 4, 5, -1);
    Put(b, 3, 6, -1);
    EXPECT_FALSE(ChooseMove(b));
}

}  // namespace
}  // namespace autoplay
