// Bot runs that once broke the two jewel grids: the bot pressed a jewel, a cascade removed it
// before the drag reached its neighbour, and the swap wrote the removed jewel back into the
// grids. The game checks the grids after every frame of an autoplay run in every build and
// fails the run on a break, so these runs catch the fault in release as well as in debug.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../support/game_run.h"

namespace {

struct LevelSeed {
    int level, seed;
};

void PrintTo(const LevelSeed& p, std::ostream* os) {
    *os << "level " << p.level << " seed " << p.seed;
}

class GridBreakRun : public ::testing::TestWithParam<LevelSeed> {};

TEST_P(GridBreakRun, PlaysToItsEndWithTheGridsWhole) {
    const testsupport::GameRun r = testsupport::RunBot(GetParam().level, GetParam().seed);
    const std::string output = r.out + r.err;
    EXPECT_EQ(output.find("Jewel grids broken"), std::string::npos) << output;
    EXPECT_EQ(r.exitCode, 0) << output;
    EXPECT_EQ(r.DumpsWith("result").size(), 1u) << "the run reached its end: " << output;
}

INSTANTIATE_TEST_SUITE_P(Runs, GridBreakRun,
                         ::testing::Values(LevelSeed{100, 301}, LevelSeed{270, 811}, LevelSeed{590, 1771},
                                           LevelSeed{600, 1801}),
                         [](const ::testing::TestParamInfo<LevelSeed>& caseInfo) {
                             return "level" + std::to_string(caseInfo.param.level) + "seed" +
                                    std::to_string(caseInfo.param.seed);
                         });

}  // namespace
