// The difficulty report: the bot's result lines read into plays, plays summed per level, the
// table written and read back, the moving average of the plot, and the plot itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "shell/autoplay/level_report.h"

namespace levelreport {
namespace {

// ParsePlay gets the level and seed of the run next to its text, so they must come back even when
// the text is empty or is not JSON. That lets a crashed game still count as a lost play of the
// right level.
TEST(LevelReport, ReadsResultLinesAndCountsBrokenOnesAsLost) {
    struct Case {
        const char* name;
        std::string line;
        // For a line that must fail, just ok and win are compared. The figures after them are
        // placeholders there, such as the 3 stars of the cut-short row.
        bool ok, win;
        int stars, moves;
        double timeLeft;
    };
    // The cut-short row lacks its closing brace: it says "win" with 3 stars, yet it must read as
    // neither ok nor won. The casual row has two extra fields, player and refused, which must not
    // upset the reading of the others.
    const std::vector<Case> cases = {
        {"win",
         R"({"level":4,"seed":2,"result":"win","score":90000,"stars":3,"timeLeft":212.5,"moves":31,"frames":4000})",
         true, true, 3, 31, 212.5},
        {"loss",
         R"({"level":4,"seed":2,"result":"lose","score":120,"stars":0,"timeLeft":0,"moves":7,"frames":9000})",
         true, false, 0, 7, 0},
        {"empty (the game crashed)", "", false, false, 0, 0, 0},
        {"cut short", R"({"level":4,"seed":2,"result":"win","score":90000,"stars":3)", false, false, 3, 0, 0},
        {"not json", "Segmentation fault", false, false, 0, 0, 0},
        {"casual, with the refused swaps",
         R"({"level":4,"seed":2,"player":"casual","result":"win","score":2000,"stars":2,"timeLeft":130,"moves":40,"refused":2,"frames":9000})",
         true, true, 2, 40, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Play p = ParsePlay(c.line, 4, 2);
        EXPECT_EQ(p.level, 4);
        EXPECT_EQ(p.seed, 2);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.win, c.win);
        // What a broken line leaves in stars, moves and timeLeft is not pinned down, so the
        // comparison stops here for it.
        if (!c.ok) continue;
        EXPECT_EQ(p.stars, c.stars);
        EXPECT_EQ(p.moves, c.moves);
        EXPECT_DOUBLE_EQ(p.timeLeft, c.timeLeft);
    }
}

// Builds a play that ran to its end: ok is set whatever the result, since a lost game is still a
// complete one. A broken run is made by hand instead, by leaving ok alone.
Play MakePlay(int level, int seed, bool win, int stars, double timeLeft, int moves,
              Player player = Player::Expert) {
    Play p;
    p.level = level;
    p.seed = seed;
    p.player = player;
    p.ok = true;
    p.win = win;
    p.stars = stars;
    p.timeLeft = timeLeft;
    p.moves = moves;
    return p;
}

// The plays are out of order on purpose, level 7 before level 3, so the sums have to group them by
// level and sort the rows.
std::vector<Play> SomePlays() {
    // Level 3 (a boss): two wins out of three; level 7: one loss and one broken run. The casual
    // model on level 7: one win with three stars out of two plays.
    Play broken;
    // Player is left at its default here, and the sums below need that to be the expert: the run
    // is what brings level 7's mean moves down to 25.
    broken.level = 7;
    broken.seed = 2;
    return {MakePlay(7, 1, false, 0, 0, 50),
            MakePlay(3, 1, true, 2, 30, 20),
            MakePlay(3, 2, false, 0, 0, 40),
            MakePlay(3, 3, true, 1, 15, 30),
            broken,
            MakePlay(7, 1, true, 3, 200, 30, Player::Casual),
            MakePlay(7, 2, false, 0, 0, 60, Player::Casual)};
}

TEST(LevelReport, SumsPlaysPerLevelAndPlayerAndTheTableReadsBack) {
    // Seven plays fold into two rows, one per level, with the two players' figures side by side in
    // each row.
    const std::vector<Row> rows = Summarise(SomePlays());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 3);
    EXPECT_EQ(rows[0].kind, "boss");
    EXPECT_EQ(rows[0].expert.plays, 3);
    // Nobody played level 3 as the casual model, and the row must say so with zero plays.
    EXPECT_EQ(rows[0].casual.plays, 0);
    EXPECT_NEAR(rows[0].expert.winRate, 2.0 / 3, 1e-9);
    // Means run over the lost plays too, not just the wins: stars (2 + 0 + 1) / 3 = 1, time left
    // (30 + 0 + 15) / 3 = 15, moves (20 + 40 + 30) / 3 = 30.
    EXPECT_NEAR(rows[0].expert.meanStars, 1.0, 1e-9);
    EXPECT_EQ(rows[0].expert.threeStarRate, 0.0);
    EXPECT_NEAR(rows[0].expert.meanTimeLeft, 15.0, 1e-9);
    EXPECT_NEAR(rows[0].expert.meanMoves, 30.0, 1e-9);
    EXPECT_EQ(rows[1].level, 7);
    EXPECT_EQ(rows[1].kind, "star");
    EXPECT_EQ(rows[1].expert.winRate, 0.0);
    // The broken run counts as a play with no moves: (50 + 0) / 2 = 25. Leaving it out would give
    // 50 and hide the crash.
    EXPECT_NEAR(rows[1].expert.meanMoves, 25.0, 1e-9);
    EXPECT_EQ(rows[1].casual.plays, 2);
    EXPECT_NEAR(rows[1].casual.winRate, 0.5, 1e-9);
    EXPECT_NEAR(rows[1].casual.threeStarRate, 0.5, 1e-9);
    // One win with 200 seconds left and one loss with none: (200 + 0) / 2 = 100.
    EXPECT_NEAR(rows[1].casual.meanTimeLeft, 100.0, 1e-9);

    // The process id in the name keeps test processes running side by side from writing over one
    // another's table.
    const auto csv =
        std::filesystem::path(::testing::TempDir()) / ("levels-" + std::to_string(::getpid()) + ".csv");
    ASSERT_TRUE(WriteCsv(rows, csv.string()));
    const std::vector<Row> back = ReadCsv(csv.string());
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back[i].level, rows[i].level);
        EXPECT_EQ(back[i].kind, rows[i].kind);
        for (Player p : {Player::Expert, Player::Casual}) {
            SCOPED_TRACE(PlayerName(p));
            // Compares the figures one player at a time, so a mix-up of the two players' columns
            // between writing and reading shows up.
            const Figures &a = back[i].of(p), &b = rows[i].of(p);
            EXPECT_EQ(a.plays, b.plays);
            // The margins leave room for rounding in the text: a win rate of 2/3 written as 0.667
            // comes back 0.00033 off, within 0.001. Times and moves may be off by up to 0.05.
            EXPECT_NEAR(a.winRate, b.winRate, 1e-3);
            EXPECT_NEAR(a.meanStars, b.meanStars, 1e-3);
            EXPECT_NEAR(a.threeStarRate, b.threeStarRate, 1e-3);
            EXPECT_NEAR(a.meanTimeLeft, b.meanTimeLeft, 0.05);
            EXPECT_NEAR(a.meanMoves, b.meanMoves, 0.05);
        }
    }
    // Removing the file cleans up and also sets up the next check, which needs the path to be
    // missing.
    std::filesystem::remove(csv);
    EXPECT_TRUE(ReadCsv(csv.string()).empty()) << "a missing table reads as no rows";
}

// Classic plays carry level 0 and are judged by the level they reached. With 2, 4, 6, 8 and 10
// sorted, the quartiles fall exactly on the second, third and fourth values, so no interpolation
// is involved.
TEST(LevelReport, ClassicReachIsGivenAsQuartilesPerPlayer) {
    std::vector<Play> plays;
    for (int reached : {2, 4, 6, 8, 10}) {
        Play p;
        p.level = 0;
        p.ok = true;
        p.player = Player::Casual;
        p.classicLevel = reached;
        plays.push_back(p);
    }
    Play broken;  // a run that printed nothing reached no level
    // The level is not set, so the check below that no Arcade row comes out covers a default play
    // as well.
    broken.player = Player::Expert;
    plays.push_back(broken);
    const ClassicReach c = SummariseClassic(plays, Player::Casual);
    // Five, not six: the expert's broken run must not leak into the casual figures.
    EXPECT_EQ(c.plays, 5);
    EXPECT_DOUBLE_EQ(c.lowerQuartile, 4);
    EXPECT_DOUBLE_EQ(c.median, 6);
    EXPECT_DOUBLE_EQ(c.upperQuartile, 8);
    EXPECT_EQ(SummariseClassic(plays, Player::Expert).median, 0);
    EXPECT_TRUE(Summarise(plays).empty()) << "Classic plays are not an Arcade level";
    // A Classic line has classicLevel but neither stars nor timeLeft, and it must still read as a
    // complete play.
    const Play line = ParsePlay(
        R"({"level":0,"seed":1,"player":"casual","result":"lose","score":9000,"classicLevel":3,"moves":80,"refused":1,"frames":9000})",
        0, 1, Player::Casual);
    EXPECT_TRUE(line.ok);
    EXPECT_EQ(line.classicLevel, 3);
}

TEST(LevelReport, MovingAverageNarrowsAtTheEnds) {
    // With a window of 3 the spike spreads over its neighbours: (0 + 0 + 3) / 3 = 1 at the second,
    // third and fourth places, while the ends do not reach it.
    const std::vector<double> spike = {0, 0, 3, 0, 0};
    const std::vector<double> avg = MovingAverage(spike, 3);
    const std::vector<double> expected = {0, 1, 1, 1, 0};
    ASSERT_EQ(avg.size(), expected.size());
    for (std::size_t i = 0; i < avg.size(); ++i) EXPECT_DOUBLE_EQ(avg[i], expected[i]) << i;
    // At the ends the window holds fewer values: the first is the mean of itself and one more.
    const std::vector<double> ramp = MovingAverage({1, 2, 3, 4}, 3);
    // (1 + 2) / 2 = 1.5 and (3 + 4) / 2 = 3.5. The spike cannot show this, as its ends are zero
    // whatever they are divided by; dividing by the full 3 here would give 1 and 2.33.
    EXPECT_DOUBLE_EQ(ramp.front(), 1.5);
    EXPECT_DOUBLE_EQ(ramp.back(), 3.5);
    EXPECT_TRUE(MovingAverage({}, 5).empty());
}

TEST(LevelReport, PlotIsAPictureWithTheBossCurveOnIt) {
    const auto png =
        std::filesystem::path(::testing::TempDir()) / ("difficulty-" + std::to_string(::getpid()) + ".png");
    std::vector<Row> rows;
    for (int level = 1; level <= 30; ++level) {
        Row r;
        r.level = level;
        // Every third level is a boss with a lower win rate, ten of the thirty, so the boss curve
        // has points of its own to draw, apart from the star levels.
        r.kind = level % 3 == 0 ? "boss" : "star";
        r.casual.winRate = level % 3 == 0 ? 0.5 : 1.0;
        r.casual.meanStars = 2;
        r.casual.meanMoves = level;
        r.casual.plays = 4;
        // Both players get the same figures, so neither has an empty series in the plot.
        r.expert = r.casual;
        rows.push_back(r);
    }
    ASSERT_TRUE(WritePlot(rows, png.string()));
    engine::Image shot;
    std::string whyNot;
    // Reading the file back through the PNG loader proves it is a real picture, not just that a
    // file was written.
    ASSERT_TRUE(engine::LoadPng(png.string(), shot, whyNot)) << whyNot;
    EXPECT_EQ(shot.width, 1440);
    int orange = 0;
    // Below the legend line at the top, which shows the colour too.
    for (int y = 40; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const engine::Rgba p = shot.At(x, y);
            // Counts pixels within a range around the boss colour instead of asking for one exact
            // value; one match is enough.
            orange += p.r > 200 && p.g > 80 && p.g < 110 && p.b < 40 ? 1 : 0;
        }
    EXPECT_GT(orange, 0) << "the boss levels' colour is missing";
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace levelreport
