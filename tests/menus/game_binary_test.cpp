// The real game, headless, from its first scene to a level through the menus and the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/game_run.h"

namespace {

TEST(GameBinary, LoadingHomeMapPopUpPlay) {
    const testsupport::GameRun r =
        testsupport::RunGame({{"--seed", "3"},
                              "frames 119\ndump\nframes 1\ndump\nbutton Arcade\nframes 60\ndump\n"
                              "tap-level 2\ntap-level 1\ndump\nbutton ArcadeScene\nframes 3\ndump\n",
                              {}});
    ASSERT_EQ(r.exitCode, 0) << r.out.substr(0, 500) << r.err;
    const std::vector<nlohmann::json> dumps = r.DumpsWith("frame");
    ASSERT_EQ(dumps.size(), 5u) << r.out.substr(0, 500);
    EXPECT_EQ(dumps[0]["scene"], "LoadingScene");
    EXPECT_EQ(dumps[1]["scene"], "HomeScene");
    EXPECT_EQ(dumps[2]["scene"], "MapScene");
    const nlohmann::json& map = dumps[2]["map"];
    EXPECT_TRUE(map["popup"].is_null()) << map.dump();
    EXPECT_EQ(map["enableclick"], true);
    ASSERT_GE(dumps[2]["buttons"].size(), 2u);
    EXPECT_EQ(dumps[2]["buttons"][0], nlohmann::json::array({1, false, 0}));
    EXPECT_EQ(dumps[2]["buttons"][1], nlohmann::json::array({2, true, 0}));
    // Level 2 is locked: its tap does nothing; level 1 opens its pop-up.
    EXPECT_EQ(dumps[3]["map"]["popup"], 1) << dumps[3].dump().substr(0, 300);
    EXPECT_EQ(dumps[3]["map"]["enableclick"], false);
    EXPECT_EQ(dumps[4]["scene"], "PlayScene");
    EXPECT_EQ(dumps[4]["mode"], 1);
    EXPECT_EQ(dumps[4]["level"], 1);
}

}  // namespace
