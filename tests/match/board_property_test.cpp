// The board under any input at any moment: thousands of short seeded games with random touches
// (quick taps, drags, taps on falling and removed jewels, moves, back keys, the pause, resume,
// +5 s offer and pop-up buttons, from the first frame on, through start-up and cascades) on
// content levels (boss levels among them), Classic and small hand-made boards with holes,
// locks, ice and layers. After every frame the rules of board_watch.h must hold.
//
// The games are spread over the shards of one parameterised test, so CTest runs them side by
// side. Environment:
//   TORMALIN_PROPERTY_GAMES=N   games in all (default 3600; 720 in a sanitizer build)
//   TORMALIN_PROPERTY_FRAMES=N  longest game in frames (default 1200; each game plays 400 to N,
//                               and one in sixty plays 5 N)
//   TORMALIN_PROPERTY_GAME=N    plays game N alone (as named in a failure) with its input shown
//   TORMALIN_PROPERTY_SURVEY=1  plays every game and lists each one that broke (lines "SURVEY")
// A longer run: TORMALIN_PROPERTY_GAMES=50000 TORMALIN_PROPERTY_FRAMES=3000 ctest -R BoardProperty
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board_watch.h"
#include "match_fixture.h"
#include "random_touches.h"

namespace matchtest {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long long kDefaultGames = 720;
#else
constexpr long long kDefaultGames = 3600;
#endif
constexpr int kShards = 24;
constexpr long long kShortestGame = 400;

long long EnvNumber(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    return end && *end == '\0' && n >= 0 ? n : fallback;
}

// A board to play: a content level, Classic, or a hand-made layout played as `level`.
struct Board {
    std::string name;
    int level = 0;  // 0 for Classic
    Rows rows;      // a hand-made layout, top row first; empty for the level's own file
    std::string tail;
    bool firstRun = false;  // the game's very first start: the first level shows its pop-up
};

std::vector<Board> Boards() {
    std::vector<Board> boards;
    // Boss levels are every third one; 100, 270, 590 and 600 have locks over empty cells.
    for (int level : {1, 2, 3, 4, 6, 7, 12, 15, 40, 99, 100, 150, 270, 333, 451, 590, 600, 720})
        boards.push_back({"level " + std::to_string(level), level, {}, "", false});
    boards.push_back({"level 1 on the first run", 1, {}, "", true});
    boards.push_back({"classic", 0, {}, "", false});
    boards.push_back(
        {"locks and ice",
         4,
         {"1 1 1 1 1 1 1", "1 1 14 1 1 15 1", "1 2 1 1 1 1 1", "14 1 1 15 1 1 14", "1 1 1 1 1 2 1",
          "1 15 1 1 14 1 1", "1 1 1 1 1 1 1", "1 1 1 14 1 1 1", "1 1 1 1 1 1 1"},
         "",
         false});
    boards.push_back({"holes and layers",
                      5,
                      {"0 1 1 1 1 1 0", "1 1 2 0 2 1 1", "1 1 1 0 1 1 1", "1 3 1 1 1 3 1", "0 0 1 1 1 0 0",
                       "1 1 1 1 1 1 1", "1 2 0 1 0 2 1", "1 1 1 1 1 1 1", "0 1 1 1 1 1 0"},
                      "",
                      false});
    // Three rows and one layer: the star comes at once and has little way to go.
    boards.push_back({"short star",
                      7,
                      {"0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0",
                       "0 0 0 0 0 0 0", "1 1 1 2 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1"},
                      "",
                      false});
    // A boss with little health and a short clock: both ends come within a game.
    boards.push_back({"quick boss",
                      3,
                      {"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 15 1 15 1 1", "1 1 1 1 1 1 1",
                       "1 14 1 1 1 14 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1"},
                      "6\n20\n2\n",
                      false});
    return boards;
}

uint64_t Mix(uint64_t v) {
    v += 0x9e3779b97f4a7c15ULL;
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ULL;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebULL;
    return v ^ (v >> 31);
}

struct Totals {
    long long games = 0, frames = 0, wins = 0, losses = 0;
    boardwatch::BoardWatch::Seen seen;
};

class BoardProperty : public MatchTest, public ::testing::WithParamInterface<int> {
  protected:
    // Plays game `g` and returns "" or the failure, with what is needed to replay it.
    std::string PlayGame(long long g, Totals& totals, bool verbose, bool keepGoing = false) {
        static const std::vector<Board> boards = Boards();
        const uint64_t seed = Mix(static_cast<uint64_t>(g));
        const Board& board = boards[seed % boards.size()];
        const long long longest = std::max(kShortestGame, EnvNumber("TORMALIN_PROPERTY_FRAMES", 1200));
        // One game in sixty is a long one, for what happens late in a level.
        const bool longGame = seed % 60 == 1;
        const long long frames =
            longGame
                ? 5 * longest
                : kShortestGame +
                      static_cast<long long>(Mix(seed) % static_cast<uint64_t>(longest - kShortestGame + 1));
        // One game in five starts with a few seconds on the clock, so that it ends in play.
        const int shortClock = seed % 5 == 0 ? 3 + static_cast<int>(Mix(seed + 1) % 10) : 0;
        Start(board, seed);

        // Held as a Ref: a restarted scene's controller may take the old one's address.
        const engine::Ref<GameController> controller = GameController::action;
        boardwatch::RandomTouches touches(Mix(seed + 2));
        boardwatch::BoardWatch watch;
        long long frame = 0;
        std::string problem;
        long long brokeAt = -1;
        for (; frame < frames && (problem.empty() || keepGoing); ++frame) {
            touches.BeforeFrame(frame);
            engine::TheEngine().Frame(1.0f / 60.0f);
            // A control that leaves the level (home, or restart from the pause panel, which a
            // random tap can hit) ends the game.
            if (engine::TheEngine().SceneName() != "PlayScene" || !controller ||
                GameController::action != controller.get())
                break;
            if (frame == 1 && shortClock) Timer::GameTime = shortClock;
            const std::string now = watch.AfterFrame();
            if (now.empty()) continue;
            // A survey goes on playing and notes each different rule broken once.
            if (problem.empty()) brokeAt = frame;
            const std::string kind = now.substr(0, now.find_first_of("0123456789("));
            if (problem.find(kind) != std::string::npos) continue;
            if (verbose)
                std::printf("state %d, clock %d, time scale %.0f\n", GameController::action->GameState,
                            Timer::GameTime, engine::Time::timeScale);
            problem += problem.empty() ? now : " | at frame " + std::to_string(frame) + ": " + now;
            if (verbose) std::printf("frame %lld: %s\n%s", frame, now.c_str(), touches.Recent().c_str());
        }
        totals.games += 1;
        totals.frames += frame;
        if (GameController* gc = GameController::action) {
            totals.wins += gc->GameState == Timer::GameState::WIN;
            totals.losses += gc->GameState == Timer::GameState::LOST;
        }
        const auto& s = watch.seen();
        totals.seen.blockedFrames += s.blockedFrames;
        totals.seen.hintFrames += s.hintFrames;
        totals.seen.redeals += s.redeals;
        totals.seen.swaps += s.swaps;
        totals.seen.fallingFrames += s.fallingFrames;
        if (problem.empty()) return "";
        char head[256];
        std::snprintf(head, sizeof head, "game %lld (%s, seed %llu, %lld frames%s) broke at frame %lld: ", g,
                      board.name.c_str(), static_cast<unsigned long long>(seed), frames,
                      shortClock ? ", short clock" : "", brokeAt);
        return head + problem + "\n  last input:\n" + touches.Recent() +
               "  replay it alone: TORMALIN_PROPERTY_GAME=" + std::to_string(g) +
               " test_match --gtest_filter='*BoardProperty*'";
    }

    void Start(const Board& board, uint64_t seed) {
        engine::TheEngine().afterFrame = nullptr;
        engine::ResetEngine();
        engine::Input::Reset();
        engine::Resources::ClearOverrides();
        engine::TheEngine().RegisterScene("PlayScene", scenes::BuildPlayScene);
        engine::TheEngine().RegisterScene("MapScene", [](engine::Scene&) {});
        engine::TheEngine().RegisterScene("HomeScene", [](engine::Scene&) {});
        engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
        if (!board.firstRun) engine::Settings().SetString("FirstTime", "No");
        GameController::CellNotEmpty = 0;
        GameController::isShowStar = false;
        Timer::GameTime = Timer::MAX_TIME;
        engine::Random::Seed(seed);
        if (!board.rows.empty()) {
            std::ostringstream text;
            for (const std::string& row : board.rows) {
                std::istringstream in(row);
                std::string code;
                for (int x = 0; in >> code; ++x) text << (x ? "\t" : "") << code;
                text << "\n";
            }
            text << board.tail;
            const std::filesystem::path file = dir_ / std::to_string(board.level);
            std::ofstream(file) << text.str();
            engine::Resources::Override("Maps/" + std::to_string(board.level), file.string());
        }
        if (board.level > 0) {
            DataLoader::MyData = PlayerUtils().Load();
            PLayerInfo::ChooseArcade(DataLoader::MyData[static_cast<size_t>(board.level - 1)]);
        } else {
            PLayerInfo::ChooseClassic(1);
        }
        engine::TheEngine().LoadSceneNow("PlayScene");
        // This test reports a broken grid itself, with the seed, instead of the debug build's abort.
        engine::TheEngine().afterFrame = nullptr;
    }
};

TEST_P(BoardProperty, EveryRuleHoldsAfterEveryFrameOfRandomPlay) {
    const long long only = EnvNumber("TORMALIN_PROPERTY_GAME", -1);
    const long long games = EnvNumber("TORMALIN_PROPERTY_GAMES", kDefaultGames);
    // A survey plays every game of the shard and lists what broke instead of stopping at the
    // first failure.
    const bool survey = EnvNumber("TORMALIN_PROPERTY_SURVEY", 0) != 0;
    Totals totals;
    if (only >= 0) {
        if (GetParam() != 0) GTEST_SKIP() << "game " << only << " is played by shard 0";
        const std::string problem = PlayGame(only, totals, true, survey);
        if (!problem.empty()) ADD_FAILURE() << problem;
        return;
    }
    long long broken = 0;
    for (long long g = GetParam(); g < games; g += kShards) {
        const std::string problem = PlayGame(g, totals, false, survey);
        if (survey && !problem.empty()) {
            ++broken;
            std::printf("SURVEY %s\n", problem.substr(0, problem.find('\n')).c_str());
            continue;
        }
        if (!problem.empty()) FAIL() << problem;
    }
    EXPECT_EQ(broken, 0) << "games broken in the survey";
    std::printf(
        "shard %d: %lld games, %lld frames, %lld won, %lld lost; %lld blocked frames, %lld with jewels "
        "moving, %lld swaps, %lld hint frames, %lld dead boards\n",
        GetParam(), totals.games, totals.frames, totals.wins, totals.losses, totals.seen.blockedFrames,
        totals.seen.fallingFrames, totals.seen.swaps, totals.seen.hintFrames, totals.seen.redeals);
    // The games must have reached the moments the rules are about, or they prove little.
    if (totals.games >= 50) {
        EXPECT_GT(totals.seen.swaps, totals.games) << "random play made swaps";
        EXPECT_GT(totals.seen.fallingFrames, totals.frames / 20) << "jewels fell";
        EXPECT_GT(totals.seen.blockedFrames, totals.frames / 20) << "panels were open";
        EXPECT_GT(totals.wins + totals.losses, 0) << "levels ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, BoardProperty, ::testing::Range(0, kShards));

}  // namespace
}  // namespace matchtest
