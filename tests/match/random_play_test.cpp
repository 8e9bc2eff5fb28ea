// Long seeded random play on several levels: the jewel grids agree after every frame, and
// one seed with one script replays the same game.
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "../support/game_run.h"
#include "match/supporter.h"
#include "match_fixture.h"
#include "platform/ui.h"

namespace matchtest {
namespace {

class RandomPlay : public MatchTest {
  protected:
    // Plays `swaps` random neighbour swaps (about a third of a second apart), checking the grids
    // after each frame; returns the number of accepted swaps.
    int PlayRandomly(int swaps) {
        int accepted = 0;
        // Play goes on until the level is won or lost; the star's instruction pauses it.
        for (int i = 0; i < swaps && GC().GameState <= 1; ++i) {
            // The star's instruction pauses the game until it is closed, as a player would.
            if (engine::Button* close = engine::FindButton("closeInstruction")) close->Click();
            int x = engine::Random::Range(0, 7), y = engine::Random::Range(0, 9);
            const bool across = engine::Random::Range(0, 2) == 0;
            int x2 = across ? x + 1 : x, y2 = across ? y : y + 1;
            // Every other try takes the hinted move, so that lines, powers and cascades happen
            // often; the rest are random touches, most of them refused.
            if (i % 2 == 0 && Supporter::sp && !Supporter::sp->isNomove) {
                x = static_cast<int>(Supporter::sp->AvaiableMove[0].x);
                y = static_cast<int>(Supporter::sp->AvaiableMove[0].y);
                x2 = static_cast<int>(Supporter::sp->AvaiableMove[1].x);
                y2 = static_cast<int>(Supporter::sp->AvaiableMove[1].y);
            }
            if (x2 >= 0 && y2 >= 0 && x2 < 7 && y2 < 9 && At(x, y) && At(x2, y2)) {
                // An accepted swap moves the first jewel out of its cell (or removes it).
                engine::Ref<JewelObj> moved = At(x, y);
                Swap(x, y, x2, y2);
                if (!moved || moved->jewel.JewelPosition !=
                                  engine::Vector2(static_cast<float>(x), static_cast<float>(y)))
                    ++accepted;
            }
            Step(20);
            if (HasFatalFailure()) return accepted;
        }
        return accepted;
    }
};

TEST_F(RandomPlay, GridsAgreeAfterEveryFrameOverThousandsOfSwaps) {
    int accepted = 0;
    for (int level : {4, 7, 15, 40, 100}) {
        engine::ResetEngine();
        engine::TheEngine().RegisterScene("PlayScene", scenes::BuildPlayScene);
        engine::TheEngine().RegisterScene("MapScene", [](engine::Scene&) {});
        engine::Resources::ClearOverrides();
        engine::Random::Seed(static_cast<uint64_t>(level));
        DataLoader::MyData = PlayerUtils().Load();
        PLayerInfo::ChooseArcade(DataLoader::MyData[static_cast<size_t>(level - 1)]);
        engine::TheEngine().LoadSceneNow("PlayScene");
        Step(100);
        Timer::GameTime = 100000;
        accepted += PlayRandomly(700);
        ASSERT_FALSE(HasFatalFailure()) << "level " << level;
    }
    EXPECT_GT(accepted, 100) << "random play made real matches";
}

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
