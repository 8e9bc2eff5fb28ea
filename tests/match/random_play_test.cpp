// Long seeded random play on several levels: the jewel grids agree after every frame, and
// one seed with one script replays the same game.
#include <array>
#include <cstdio>
#include <memory>

#include "match_fixture.h"

namespace matchtest {
namespace {

class RandomPlay : public MatchTest {
  protected:
    // Plays `swaps` random neighbour swaps (about a third of a second apart), checking the grids
    // after each frame; returns the number of accepted swaps.
    int PlayRandomly(int swaps) {
        int accepted = 0;
        for (int i = 0; i < swaps && GC().GameState == 0; ++i) {
            const int x = engine::Random::Range(0, 7), y = engine::Random::Range(0, 9);
            const bool across = engine::Random::Range(0, 2) == 0;
            const int x2 = across ? x + 1 : x, y2 = across ? y : y + 1;
            if (x2 < 7 && y2 < 9 && At(x, y) && At(x2, y2)) {
                const int combo = EffectSpawner::effect->ComboCount;
                Swap(x, y, x2, y2);
                if (EffectSpawner::effect->ComboCount != combo) ++accepted;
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

std::string RunGame(const std::string& script, int seed) {
    const std::string cmd = std::string(TORMALIN_GAME_EXE) + " --headless --seed " + std::to_string(seed) +
                            " --level 4 --script " + script + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    return out;
}

TEST_F(RandomPlay, OneSeedAndOneScriptReplayTheSameGame) {
    const std::filesystem::path script = dir_ / "play.txt";
    {
        std::ofstream s(script);
        s << "frames 120\n";
        for (int i = 0; i < 40; ++i)
            s << "swap " << i % 7 << " " << (i * 3) % 8 << " " << i % 7 << " " << (i * 3) % 8 + 1
              << "\nframes 30\n";
        s << "dump\n";
    }
    const std::string a = RunGame(script.string(), 5);
    const std::string b = RunGame(script.string(), 5);
    ASSERT_NE(a.find("\"jewels\""), std::string::npos) << a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunGame(script.string(), 6)) << "the seed matters";
}

}  // namespace
}  // namespace matchtest
