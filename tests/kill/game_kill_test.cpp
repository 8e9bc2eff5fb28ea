// The real game killed with SIGKILL at many moments around its saves: an Arcade win, a Classic
// best, the sound and music switches, a level chosen on the map. Each round first plays the
// same run to its end on a copy of the store, which gives the state after the save; the killed
// run must leave the store opening cleanly and holding exactly the state before the run or
// exactly the state after it: never a mix, and nothing saved by earlier rounds lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../support/game_run.h"
#include "../support/test_support.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "progress/player_utils.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using State = std::map<std::string, engine::SettingValue>;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 6;  // each run is many times slower under the sanitizers
#else
constexpr int kRounds = 40;
#endif

struct GameRun {
    const char* what;
    std::vector<std::string> options;
    std::string script;  // empty: none
};

// The runs, in turn. Each makes one save (once the store has been through a first game, which
// writes the first-run keys): the win's progress and "LevelComplete" together, the Classic
// best, one switch, or the chosen level's position on the map.
std::vector<GameRun> Runs(int round) {
    const std::string seed = std::to_string(100 + round);
    const std::string level = std::to_string(1 + round % 6);
    return {
        {"an Arcade win", {"--autoplay", "--level", level, "--seed", seed}, ""},
        {"a Classic game", {"--autoplay", "--classic", "--seed", seed}, ""},
        {"a switch on the home screen",
         {"--seed", seed},
         std::string("frames 125\nbutton ") + (round / 4 % 2 == 0 ? "BSound" : "BMusic") + "\nframes 2\n"},
        {"a level chosen on the map",
         {"--seed", seed},
         "frames 125\nbutton Arcade\nframes 40\ntap-level " + std::to_string(1 + round % 3) + "\nframes 2\n"},
    };
}

class GameKill : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { engine::Log::SetQuiet(false); }

    // Starts the game on `dataDir`; gives its process id.
    pid_t Start(const GameRun& run, const fs::path& dataDir) {
        return testsupport::StartGame({run.options, run.script, dataDir}, dir_.Path());
    }

    // What the store holds, read as the game reads it at start; the store must open whole.
    State Snapshot(const fs::path& dataDir) {
        const fs::path file = dataDir / "settings.sqlite";
        if (!fs::exists(file)) return {};
        (void)engine::Log::TakeRecent();
        State state;
        {
            engine::SettingsStore store(file.string());
            EXPECT_TRUE(store.Ok());
            const auto all = store.All();
            state = State(all.begin(), all.end());
        }
        for (const auto& line : engine::Log::TakeRecent()) ADD_FAILURE() << "opening the store: " << line;
        EXPECT_FALSE(fs::exists(file.string() + ".broken-1")) << "the store was damaged";
        if (auto it = state.find("DATA"); it != state.end()) {
            ProgressReadReport report;
            PlayerUtils().Parse(std::get<std::string>(it->second), &report);
            EXPECT_FALSE(report.damaged) << "stored progress: " << report.Summary();
        }
        return state;
    }

    testsupport::TempDir dir_;
};

std::string Describe(const State& a, const State& b) {
    std::string out;
    for (const auto& [key, value] : a) {
        auto it = b.find(key);
        if (it == b.end()) {
            out += " " + key + " only before;";
        } else if (!(it->second == value)) {
            out += " " + key + " differs;";
        }
    }
    for (const auto& [key, value] : b)
        if (!a.count(key)) out += " " + key + " only after;";
    return out;
}

TEST_F(GameKill, AKilledGameLeavesTheStoreAsBeforeOrAfterTheSave) {
    const fs::path live = dir_.Path() / "live", copy = dir_.Path() / "copy";
    fs::create_directories(live);
    // A first game: the first-run keys are written, so that each run after it makes one save.
    int status = 0;
    waitpid(Start({"a first game",
                   {"--seed", "1"},
                   "frames 125\nbutton Arcade\nframes 40\ntap-level 1\nframes 2\n"
                   "button ArcadeScene\nframes 200\n"},
                  live),
            &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::mt19937 random(20261223);
    int before = 0, after = 0, finished = 0, changing = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto runs = Runs(round);
        const GameRun& run = runs[round % runs.size()];
        SCOPED_TRACE(std::string("round ") + std::to_string(round) + ": " + run.what);
        const State old = Snapshot(live);  // also folds the write-ahead log into the file

        // The same run to its end on a copy gives the state the save makes.
        fs::remove_all(copy);
        fs::create_directories(copy);
        if (fs::exists(live / "settings.sqlite"))
            fs::copy_file(live / "settings.sqlite", copy / "settings.sqlite");
        const auto start = Clock::now();
        waitpid(Start(run, copy), &status, 0);
        const auto length = Clock::now() - start;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run itself fails";
        const State saved = Snapshot(copy);
        changing += !(saved == old);

        // The killed run: anywhere in the last two thirds of the run's length, where its saves
        // are, or just after it ends.
        std::uniform_real_distribution<double> share(0.35, 1.1);
        const auto delay = std::chrono::duration_cast<Clock::duration>(length * share(random));
        const pid_t pid = Start(run, live);
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        const bool ranToEnd = WIFEXITED(status);
        finished += ranToEnd;

        const State found = Snapshot(live);
        if (found == saved) {
            ++after;
        } else if (found == old && !ranToEnd) {
            ++before;
        } else {
            ADD_FAILURE() << "the store is neither as before nor as after the save; against before:"
                          << Describe(old, found) << " against after:" << Describe(saved, found);
            return;
        }
    }
    std::printf(
        "%d kills: %d found the store as before the save, %d as after it (%d runs had ended); "
        "%d runs changed the store\n",
        kRounds, before, after, finished, changing);
    // A run repeats the save of the round before it when that round's kill came after the save,
    // so how many runs change the store depends on where earlier kills landed (about a half to
    // four fifths of them); a quarter is still far from a test that kills nothing.
    EXPECT_GE(changing, kRounds / 4) << "runs must save something, or the test kills nothing";
}

}  // namespace
