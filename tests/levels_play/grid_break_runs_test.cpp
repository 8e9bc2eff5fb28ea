// Bot runs that once broke the two jewel grids: the bot pressed a jewel, a cascade removed it
// before the drag reached its neighbour, and the swap wrote the removed jewel back into the
// grids. The game checks the grids after every frame of an autoplay run in every build and
// fails the run on a break, so these runs catch the fault in release as well as in debug.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

struct BotRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

BotRun PlayBot(int level, int seed) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tormalin-grids-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(level) + "-" + std::to_string(seed));
    const std::string cmd = std::string(TORMALIN_GAME_EXE) + " --headless --autoplay --level " +
                            std::to_string(level) + " --seed " + std::to_string(seed) + " --data-dir " +
                            data.string() + " 2>&1";
    BotRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return r;
}

struct LevelSeed {
    int level, seed;
};

void PrintTo(const LevelSeed& p, std::ostream* os) {
    *os << "level " << p.level << " seed " << p.seed;
}

class GridBreakRun : public ::testing::TestWithParam<LevelSeed> {};

TEST_P(GridBreakRun, PlaysToItsEndWithTheGridsWhole) {
    const BotRun r = PlayBot(GetParam().level, GetParam().seed);
    EXPECT_EQ(r.output.find("Jewel grids broken"), std::string::npos) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\"result\":"), std::string::npos) << "the run reached its end: " << r.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, GridBreakRun,
                         ::testing::Values(LevelSeed{100, 301}, LevelSeed{270, 811}, LevelSeed{590, 1771},
                                           LevelSeed{600, 1801}),
                         [](const ::testing::TestParamInfo<LevelSeed>& info) {
                             return "level" + std::to_string(info.param.level) + "seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
