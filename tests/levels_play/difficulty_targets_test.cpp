// The casual model's targets: the curve falls from the first level to the last, rests sit
// above it and bosses below, and the check names every level that misses, allowing for the
// luck of a few seeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/autoplay/difficulty_targets.h"
#include "shell/autoplay/level_report.h"

namespace levelreport {
namespace {

TEST(DifficultyTargets, FallFromNearlyAlwaysToSixInTenWithRestsAboveAndBossesBelow) {
    EXPECT_NEAR(CasualWinCentre(1), 0.98, 1e-9);
    EXPECT_NEAR(CasualWinCentre(720), 0.6, 1e-9);
    EXPECT_NEAR(CasualThreeStarCentre(1), 0.9, 1e-9);
    EXPECT_NEAR(CasualThreeStarCentre(720), 0.15, 1e-9);
    for (int level = 2; level <= 720; ++level) {
        ASSERT_LT(CasualWinCentre(level), CasualWinCentre(level - 1));
        ASSERT_LT(CasualThreeStarCentre(level), CasualThreeStarCentre(level - 1));
    }
    // The three-star rate falls fastest early on (quick wins go before wins do): each quarter of
    // the curve takes less off than the one before it, and the win rate falls evenly.
    double lastDrop = 1.0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int from = 1 + quarter * 180, to = from + 179;
        const double drop = CasualThreeStarCentre(from) - CasualThreeStarCentre(to);
        EXPECT_LT(drop, lastDrop) << "levels " << from << "-" << to;
        EXPECT_GT(drop, 0.0);
        EXPECT_NEAR(CasualWinCentre(from) - CasualWinCentre(to), 0.38 * 179 / 719, 1e-9);
        lastDrop = drop;
    }
    struct Case {
        int level;
        LevelRole role;
    };
    for (const Case& c : {Case{3, LevelRole::Opening}, Case{9, LevelRole::Opening}, Case{11, LevelRole::Rest},
                          Case{21, LevelRole::Rest}, Case{12, LevelRole::Boss}, Case{13, LevelRole::Ordinary},
                          Case{720, LevelRole::Boss}, Case{719, LevelRole::Ordinary}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(RoleOf(c.level), c.role);
    }
    for (int level : {101, 401, 701}) {
        const Target rest = CasualTarget(level), ordinary = CasualTarget(level + 2);
        EXPECT_GE(rest.winLo, ordinary.winLo + kWinBand) << level;
        EXPECT_GT(rest.threeLo, ordinary.threeLo) << level;
        const Target boss = CasualTarget(level + 1);
        EXPECT_LT(boss.winHi, CasualWinCentre(level + 1)) << level;
        EXPECT_FALSE(boss.checkThreeStars);
    }
}

Row Level(int level, double casualWin, double casualThree, int plays = 100, double expertWin = 1.0) {
    Row r;
    r.level = level;
    r.kind = level % 3 == 0 ? "boss" : "star";
    r.casual.plays = plays;
    r.casual.winRate = casualWin;
    r.casual.threeStarRate = casualThree;
    r.expert.plays = 8;
    r.expert.winRate = expertWin;
    return r;
}

// A stretch of levels 361-370 right on target.
std::vector<Row> OnTarget() {
    std::vector<Row> rows;
    for (int level = 361; level <= 370; ++level) {
        const Target t = CasualTarget(level);
        const double win = RoleOf(level) == LevelRole::Boss ? (t.winLo + t.winHi) / 2
                                                            : std::min(1.0, (t.winLo + t.winHi) / 2);
        rows.push_back(Level(level, win, (t.threeLo + t.threeHi) / 2));
    }
    return rows;
}

bool Mentions(const std::vector<std::string>& misses, const std::string& what) {
    for (const auto& m : misses)
        if (m.find(what) != std::string::npos) return true;
    return false;
}

TEST(DifficultyTargets, CheckNamesEachMissedTarget) {
    ASSERT_EQ(CheckTargets(OnTarget()), std::vector<std::string>{});
    struct Case {
        const char* name;
        int level;
        double win, three;
        double expertWin;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"ordinary level too easy", 364, 1.0, 0.5, 1.0, "level 364: casual win rate 1.00 above"},
        {"ordinary level too hard", 365, 0.3, 0.5, 1.0, "level 365: casual win rate 0.30 below"},
        {"too many three-star wins", 364, 0.8, 1.0, 1.0, "level 364: casual three-star rate 1.00 above"},
        {"the expert loses", 362, 0.8, 0.6, 0.75, "level 362: expert win rate 0.75 below 0.97"},
        {"a boss easier than its neighbours", 363, 0.95, 0, 1.0, "level 363: boss easier"},
        {"a rest harder than its neighbours", 361, 0.55, 0.5, 1.0, "level 361: rest harder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows = OnTarget();
        Row& r = rows[c.level - 361];
        r.casual.winRate = c.win;
        r.casual.threeStarRate = c.three;
        r.expert.winRate = c.expertWin;
        const auto misses = CheckTargets(rows);
        EXPECT_TRUE(Mentions(misses, c.expected)) << testing::PrintToString(misses);
    }
}

TEST(DifficultyTargets, AStepBetweenNeighboursIsAMissButSeedLuckIsNot) {
    // Two neighbouring ordinary levels 0.35 apart, both inside their own band's slack only
    // because of their few plays: the step is named when measured over many plays.
    std::vector<Row> rows = {Level(364, 0.95, 0.55, 400), Level(365, 0.55, 0.55, 400)};
    EXPECT_TRUE(Mentions(CheckTargets(rows), "level 365: casual win rate steps"));
    // Over four plays a level one loss below its band is within the luck of the draw.
    std::vector<Row> few = {Level(364, 0.75, 0.5, 4)};
    EXPECT_EQ(CheckTargets(few), std::vector<std::string>{});
    EXPECT_GT(SamplingSlack(0.5, 4), SamplingSlack(0.5, 400));
}

}  // namespace
}  // namespace levelreport
