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

TEST(LevelReport, ReadsResultLinesAndCountsBrokenOnesAsLost) {
    struct Case {
        const char* name;
        std::string line;
        bool ok, win;
        int stars, moves;
        double timeLeft;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Play p = ParsePlay(c.line, 4, 2);
        EXPECT_EQ(p.level, 4);
        EXPECT_EQ(p.seed, 2);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.win, c.win);
        if (!c.ok) continue;
        EXPECT_EQ(p.stars, c.stars);
        EXPECT_EQ(p.moves, c.moves);
        EXPECT_DOUBLE_EQ(p.timeLeft, c.timeLeft);
    }
}

std::vector<Play> SomePlays() {
    auto play = [](int level, int seed, bool win, int stars, double timeLeft, int moves) {
        Play p;
        p.level = level;
        p.seed = seed;
        p.ok = true;
        p.win = win;
        p.stars = stars;
        p.timeLeft = timeLeft;
        p.moves = moves;
        return p;
    };
    // Level 3 (a boss): two wins out of three; level 7: one loss and one broken run.
    return {play(7, 1, false, 0, 0, 50), play(3, 1, true, 2, 30, 20), play(3, 2, false, 0, 0, 40),
            play(3, 3, true, 1, 15, 30), Play{7, 2, false, false, 0, 0, 0}};
}

TEST(LevelReport, SumsPlaysPerLevelAndTheTableReadsBack) {
    const std::vector<Row> rows = Summarise(SomePlays());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 3);
    EXPECT_EQ(rows[0].kind, "boss");
    EXPECT_EQ(rows[0].plays, 3);
    EXPECT_NEAR(rows[0].winRate, 2.0 / 3, 1e-9);
    EXPECT_NEAR(rows[0].meanStars, 1.0, 1e-9);
    EXPECT_NEAR(rows[0].meanTimeLeft, 15.0, 1e-9);
    EXPECT_NEAR(rows[0].meanMoves, 30.0, 1e-9);
    EXPECT_EQ(rows[1].level, 7);
    EXPECT_EQ(rows[1].kind, "star");
    EXPECT_EQ(rows[1].winRate, 0.0);
    EXPECT_NEAR(rows[1].meanMoves, 25.0, 1e-9);

    const auto csv =
        std::filesystem::path(::testing::TempDir()) / ("levels-" + std::to_string(::getpid()) + ".csv");
    ASSERT_TRUE(WriteCsv(rows, csv.string()));
    const std::vector<Row> back = ReadCsv(csv.string());
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back[i].level, rows[i].level);
        EXPECT_EQ(back[i].kind, rows[i].kind);
        EXPECT_NEAR(back[i].winRate, rows[i].winRate, 1e-3);
        EXPECT_NEAR(back[i].meanStars, rows[i].meanStars, 1e-3);
        EXPECT_NEAR(back[i].meanTimeLeft, rows[i].meanTimeLeft, 0.05);
        EXPECT_NEAR(back[i].meanMoves, rows[i].meanMoves, 0.05);
    }
    std::filesystem::remove(csv);
    EXPECT_TRUE(ReadCsv(csv.string()).empty()) << "a missing table reads as no rows";
}

TEST(LevelReport, MovingAverageNarrowsAtTheEnds) {
    const std::vector<double> spike = {0, 0, 3, 0, 0};
    const std::vector<double> avg = MovingAverage(spike, 3);
    const std::vector<double> expected = {0, 1, 1, 1, 0};
    ASSERT_EQ(avg.size(), expected.size());
    for (std::size_t i = 0; i < avg.size(); ++i) EXPECT_DOUBLE_EQ(avg[i], expected[i]) << i;
    // At the ends the window holds fewer values: the first is the mean of itself and one more.
    const std::vector<double> ramp = MovingAverage({1, 2, 3, 4}, 3);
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
        r.kind = level % 3 == 0 ? "boss" : "star";
        r.winRate = level % 3 == 0 ? 0.5 : 1.0;
        r.meanStars = 2;
        r.meanMoves = level;
        r.plays = 4;
        rows.push_back(r);
    }
    ASSERT_TRUE(WritePlot(rows, png.string()));
    engine::Image shot;
    std::string whyNot;
    ASSERT_TRUE(engine::LoadPng(png.string(), shot, whyNot)) << whyNot;
    EXPECT_EQ(shot.width, 1440);
    int orange = 0;
    // Below the legend line at the top, which shows the colour too.
    for (int y = 40; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const engine::Rgba p = shot.At(x, y);
            orange += p.r > 200 && p.g > 80 && p.g < 110 && p.b < 40 ? 1 : 0;
        }
    EXPECT_GT(orange, 0) << "the boss levels' colour is missing";
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace levelreport
