// The casual player model: human-paced thinking, sight that fades with distance from where it
// last looked, the hint that catches its eye, its tastes, its slips, and the same game for the
// same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board_view_fixture.h"
#include "shell/autoplay/casual_player.h"

namespace autoplay {
namespace {
using namespace fixture;

CasualTraits NoSlips() {
    CasualTraits t;
    t.refusedSwapChance = 0;
    return t;
}

std::vector<double> Delays(CasualPlayer& p, const BoardView& b, bool enjoyed, int n) {
    std::vector<double> d;
    for (int i = 0; i < n; ++i) d.push_back(p.ThinkingDelay(b, enjoyed));
    std::sort(d.begin(), d.end());
    return d;
}

double Quantile(const std::vector<double>& sorted, double q) {
    return sorted[static_cast<size_t>(q * (sorted.size() - 1))];
}

bool Same(const Move& m, int x1, int y1, int x2, int y2) {
    return Is(std::optional<Move>(m), x1, y1, x2, y2);
}

TEST(CasualPlayer, SameSeedSameGameOtherSeedAnother) {
    BoardView b = Filler();
    BottomMotif(b);
    TopMotif(b, 1);
    auto transcript = [&](std::uint64_t seed) {
        CasualPlayer p(seed);
        std::vector<double> t;
        for (int i = 0; i < 200; ++i) {
            t.push_back(p.ThinkingDelay(b, i % 3 == 0));
            if (const auto c = p.Look(b))
                t.insert(t.end(), {double(c->move.x1), double(c->move.y1), 1.0 * c->expectRefusal});
            t.push_back(p.gazeX() + 10 * p.gazeY());
        }
        return t;
    };
    EXPECT_EQ(transcript(7), transcript(7));
    EXPECT_NE(transcript(7), transcript(8));
}

TEST(CasualPlayer, ThinksAboutTwoAndAHalfSecondsWithALongTail) {
    CasualPlayer p(1);
    const BoardView plain = Filler();
    const std::vector<double> d = Delays(p, plain, false, 4001);
    EXPECT_NEAR(Quantile(d, 0.5), 2.5, 0.15);
    EXPECT_GT(Quantile(d, 0.95), 5.0);  // a few long stares
    EXPECT_LT(Quantile(d, 0.05), 1.2);
    EXPECT_GE(d.front(), p.traits().thinkMin);
    EXPECT_LE(d.back(), p.traits().thinkMax);

    // A cascade hurries the next move; a busy board slows it.
    const double enjoyed = Quantile(Delays(p, plain, true, 4001), 0.5);
    EXPECT_LT(enjoyed, 0.8 * Quantile(d, 0.5));
    BoardView busy = Filler();
    for (auto& column : busy.slots)
        for (Slot& s : column) s.layers = 1;
    EXPECT_DOUBLE_EQ(Crowding(busy), 1.0);
    EXPECT_GT(Quantile(Delays(p, busy, false, 4001), 0.5), 1.4 * Quantile(d, 0.5));
}

TEST(CasualPlayer, OverlooksMovesFarFromWhereItLooked) {
    BoardView b = Filler();
    BottomMotif(b);  // the only move: (2, 0) with (3, 0)
    struct Case {
        double gx, gy, atLeast, atMost;
    };
    // Right on it, three cells away, across the board.
    for (const Case& c : {Case{2.5, 0, 0.85, 0.95}, Case{2.5, 3, 0.45, 0.60}, Case{3, 8, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "gaze " << c.gx << "," << c.gy);
        CasualPlayer p(3, NoSlips());
        int seen = 0;
        const int n = 2000;
        for (int i = 0; i < n; ++i) {
            p.SetGaze(c.gx, c.gy);
            if (const auto m = p.Look(b)) {
                EXPECT_TRUE(Same(m->move, 2, 0, 3, 0));
                ++seen;
            }
        }
        EXPECT_GE(seen, c.atLeast * n);
        EXPECT_LE(seen, c.atMost * n);
    }
}

TEST(CasualPlayer, AfterAnEmptyLookTheEyesMoveOnAndTheHintIsFollowed) {
    BoardView b = Filler();
    BottomMotif(b);
    CasualPlayer p(5, NoSlips());
    p.SetGaze(3, 8);
    EXPECT_FALSE(p.Look(b));
    EXPECT_FALSE(p.gazeX() == 3 && p.gazeY() == 8);
    // Keeps looking around until it finds the move.
    int looks = 1;
    while (!p.Look(b) && looks < 100) ++looks;
    EXPECT_LT(looks, 100);

    // Shown the hint, it makes the hinted move however far away it looked.
    b.slots[2][0].hinted = b.slots[3][0].hinted = true;
    TopMotif(b, 0);
    for (int i = 0; i < 200; ++i) {
        p.SetGaze(5.5, 8);
        const auto c = p.Look(b);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->fromHint);
        EXPECT_TRUE(Same(c->move, 2, 0, 3, 0));
    }
}

// How often each of two moves is taken by a player who sees every move: its tastes alone.
struct Shares {
    int first = 0, second = 0;
};
Shares Pick(const BoardView& b, double gx, double gy, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
            int y4) {
    CasualTraits sharp = NoSlips();
    sharp.missAtGaze = sharp.missPerCell = 0;
    CasualPlayer p(11, sharp);
    Shares s;
    for (int i = 0; i < 3000; ++i) {
        p.SetGaze(gx, gy);
        const auto c = p.Look(b);
        if (!c) continue;
        if (Same(c->move, x1, y1, x2, y2)) ++s.first;
        if (Same(c->move, x3, y3, x4, y4)) ++s.second;
    }
    return s;
}

TEST(CasualPlayer, PrefersLowMovesAndDoesNotPlanForTheStar) {
    BoardView b = Filler();
    BottomMotif(b);
    TopMotif(b, 0);
    const Shares low = Pick(b, 4, 4, 2, 0, 3, 0, 5, 8, 6, 8);
    EXPECT_GT(low.first, 3 * low.second);
    EXPECT_GT(low.second, 0);  // a preference, not a rule

    // The expert takes the move that brings the star down; the casual player does not see why.
    BoardView star = Filler();
    BottomMotif(star);
    Put(star, 3, 5, 99);
    Put(star, 3, 4, kG);
    Put(star, 2, 5, kG);
    Put(star, 4, 5, kG);
    ASSERT_TRUE(Is(ChooseMove(star), 3, 4, 3, 5));
    const Shares s = Pick(star, 0.5, 3.5, 2, 0, 3, 0, 3, 4, 3, 5);
    EXPECT_GT(s.first, s.second);
}

TEST(CasualPlayer, SlipsNowAndThenButNeverOnObstaclesOrAfterARefusal) {
    BoardView b = Filler();
    BottomMotif(b);
    b.slots[2][1].effect = 4;  // a lock and ice right where it looks
    b.slots[3][1].effect = 5;
    CasualPlayer p(13);
    int slips = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        p.SetGaze(2.5, 0.5);
        const auto c = p.Look(b);
        if (!c) continue;
        const Move& m = c->move;
        for (const auto& [x, y] : {std::pair{m.x1, m.y1}, std::pair{m.x2, m.y2}})
            EXPECT_EQ(b.at(x, y).effect, 0) << x << "," << y;
        if (!c->expectRefusal) continue;
        ++slips;
        // A slip is a swap the game refuses: neither jewel lines up three.
        EXPECT_LT(LineAt(b, b.at(m.x1, m.y1).kind, m.x2, m.y2, m.x1, m.y1), 3);
        EXPECT_LT(LineAt(b, b.at(m.x2, m.y2).kind, m.x1, m.y1, m.x2, m.y2), 3);
    }
    EXPECT_NEAR(static_cast<double>(slips) / n, p.traits().refusedSwapChance, 0.015);

    // The swap the game has just refused is not tried again on the same board.
    CasualPlayer q(17, NoSlips());
    const Move refused{3, 0, 2, 0, 0};
    for (int i = 0; i < 500; ++i) {
        q.SetGaze(2.5, 0);
        EXPECT_FALSE(q.Look(b, &refused));
    }
}

}  // namespace
}  // namespace autoplay
