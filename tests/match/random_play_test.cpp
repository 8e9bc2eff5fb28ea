// One seed with one script replays the same game.
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "../support/game_run.h"
#include "match_fixture.h"

namespace matchtest {
namespace {

// Random play on many boards, with every rule checked after every frame, is the property test
// (board_property_test.cpp); this one shows that a game replays exactly.
class RandomPlay : public MatchTest {};

// The game's output for `script` on level 4, each run with its own fresh data.
std::string ReplayOutput(const std::string& script, int seed) {
    return testsupport::RunGame({{"--seed", std::to_string(seed), "--level", "4"}, script, {}}).out;
}

TEST_F(RandomPlay, OneSeedAndOneScriptReplayTheSameGame) {
    std::ostringstream script;
    script << "frames 120\n";
    for (int i = 0; i < 40; ++i)
        script << "swap " << i % 7 << " " << (i * 3) % 8 << " " << i % 7 << " " << (i * 3) % 8 + 1
               << "\nframes 30\n";
    script << "dump\n";
    const std::string a = ReplayOutput(script.str(), 5);
    const std::string b = ReplayOutput(script.str(), 5);
    ASSERT_NE(a.find("\"jewels\""), std::string::npos) << a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, ReplayOutput(script.str(), 6)) << "the seed matters";
}

}  // namespace
}  // namespace matchtest
