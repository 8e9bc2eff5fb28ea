// The autoplay bot plays a fixed sample of the committed levels through the game binary: a
// change that makes one of them unwinnable fails here. Each level gets a few seeds and must be
// won by at least one of them. The sample holds the first levels, the first boss, the first ice
// and lock levels, and later star and boss levels on holed, locked boards that once stalled
// the bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/game_run.h"

namespace {

constexpr int kSeeds = 3;

class SampleLevel : public ::testing::TestWithParam<int> {};

TEST_P(SampleLevel, IsWonByTheBotWithOneOfItsSeeds) {
    const int level = GetParam();
    std::string tried;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const testsupport::GameRun p = testsupport::RunBot(level, seed);
        ASSERT_EQ(p.exitCode, 0) << "seed " << seed << ": " << p.out;
        // The bot writes one line: its result.
        ASSERT_EQ(p.dumps.size(), 1u) << "seed " << seed << ": " << p.out;
        ASSERT_EQ(p.out.find('\n'), p.out.size() - 1) << "seed " << seed << ": " << p.out;
        const nlohmann::json& r = p.dumps[0];
        for (const char* field : {"level", "seed", "score", "stars", "moves", "frames"})
            ASSERT_TRUE(r[field].is_number_integer()) << field << ": " << p.out;
        ASSERT_TRUE(r["timeLeft"].is_number()) << p.out;
        EXPECT_EQ(r["level"], level);
        EXPECT_EQ(r["seed"], seed);
        EXPECT_GE(r["score"].get<int>(), 0) << p.out;
        EXPECT_GE(r["stars"].get<int>(), 0) << p.out;
        EXPECT_LE(r["stars"].get<int>(), 3) << p.out;
        EXPECT_GT(r["moves"].get<int>(), 0) << "the bot made no move: " << p.out;
        const std::string result = r["result"].is_string() ? r["result"].get<std::string>() : "";
        ASSERT_TRUE(result == "win" || result == "lose") << p.out;
        if (result == "win") {
            EXPECT_GE(r["stars"].get<int>(), 1) << "a win earns at least one star: " << p.out;
            return;
        }
        tried += p.out;
    }
    ADD_FAILURE() << "level " << level << " was lost with every seed:\n" << tried;
}

// The casual model plays the same game, move for move, for the same seed: the report's figures
// can be reproduced. A different seed plays differently.
TEST(CasualSample, SameSeedSameGame) {
    auto play = [](int seed) {
        return testsupport::RunGame(
            {{"--autoplay", "casual", "--level", "2", "--seed", std::to_string(seed)}, "", {}});
    };
    const testsupport::GameRun a = play(5), b = play(5), c = play(6);
    ASSERT_EQ(a.exitCode, 0) << a.out;
    ASSERT_EQ(a.dumps.size(), 1u) << a.out;
    EXPECT_EQ(a.dumps[0]["player"], "casual") << a.out;
    EXPECT_EQ(a.out, b.out);
    ASSERT_EQ(c.dumps.size(), 1u) << c.out;
    nlohmann::json x = a.dumps[0], y = c.dumps[0];
    x.erase("seed");
    y.erase("seed");
    EXPECT_NE(x, y);
}

// Classic goes on level after level, each a new play scene: both players keep playing after
// every level-up, so a play ends on a level they were playing (a board without moves, which
// comes only after a match, or the clock), with points scored on it.
TEST(ClassicSample, BothPlayersPlayOnAfterEveryLevelUp) {
    int highest = 0;
    for (const char* player : {"expert", "casual"}) {
        for (int seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(player) + " seed " + std::to_string(seed));
            const testsupport::GameRun p = testsupport::RunGame(
                {{"--autoplay", player, "--classic", "--seed", std::to_string(seed)}, "", {}});
            ASSERT_EQ(p.exitCode, 0) << p.out << p.err;
            ASSERT_EQ(p.dumps.size(), 1u) << p.out;
            const nlohmann::json& r = p.dumps[0];
            ASSERT_TRUE(r["classicLevel"].is_number_integer()) << p.out;
            EXPECT_EQ(r["level"], 0);
            EXPECT_EQ(r["result"], "lose") << "Classic ends only when a level is lost";
            EXPECT_GT(r["score"].get<int>(), 0) << "the last level was not played: " << p.out;
            highest = std::max(highest, r["classicLevel"].get<int>());
        }
    }
    EXPECT_GE(highest, 3) << "no play went through two level-ups";
}

// 1 the first level; 3 the first boss; 5 first ice; 8 first locks; 210 a boss whose locks seal
// most columns at the start; 329 a star level split by a column of holes; 438 and 720 late
// bosses; 706 a late star level.
INSTANTIATE_TEST_SUITE_P(Levels, SampleLevel, ::testing::Values(1, 3, 5, 8, 210, 329, 438, 706, 720),
                         [](const ::testing::TestParamInfo<int>& caseInfo) {
                             return "level" + std::to_string(caseInfo.param);
                         });

}  // namespace
