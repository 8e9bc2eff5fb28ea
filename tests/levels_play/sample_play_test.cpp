// The autoplay bot plays a fixed sample of the committed levels through the game binary: a
// change that makes one of them unwinnable fails here. Each level gets a few seeds and must be
// won by at least one of them. The sample holds the first levels, the first boss, the first ice
// and lock levels, and later star and boss levels on holed, locked boards that once stalled
// the bot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

struct Play {
    int exitCode = -1;
    std::string line;
};

Play RunBot(int level, int seed) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tormalin-sample-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(level) + "-" + std::to_string(seed));
    const std::string cmd = std::string(TORMALIN_GAME_EXE) + " --headless --autoplay --level " +
                            std::to_string(level) + " --seed " + std::to_string(seed) + " --data-dir " +
                            data.string() + " 2>/dev/null";
    Play p;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return p;
    std::array<char, 1024> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) p.line.append(buf.data(), n);
    const int status = pclose(pipe);
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return p;
}

constexpr int kSeeds = 3;

class SampleLevel : public ::testing::TestWithParam<int> {};

TEST_P(SampleLevel, IsWonByTheBotWithOneOfItsSeeds) {
    const int level = GetParam();
    const std::regex result(
        R"re(^\{"level":(\d+),"seed":(\d+),"result":"(win|lose)","score":\d+,"stars":([0-3]),"timeLeft":-?[0-9.]+,"moves":(\d+),"frames":(\d+)\}\n$)re");
    std::string tried;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const Play p = RunBot(level, seed);
        ASSERT_EQ(p.exitCode, 0) << "seed " << seed << ": " << p.line;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(p.line, m, result)) << "seed " << seed << ": " << p.line;
        EXPECT_EQ(std::stoi(m[1]), level);
        EXPECT_EQ(std::stoi(m[2]), seed);
        EXPECT_GT(std::stoi(m[5]), 0) << "the bot made no move: " << p.line;
        if (m[3] == "win") {
            EXPECT_GE(std::stoi(m[4]), 1) << "a win earns at least one star: " << p.line;
            return;
        }
        tried += p.line;
    }
    ADD_FAILURE() << "level " << level << " was lost with every seed:\n" << tried;
}

// 1 the first level; 3 the first boss; 5 first ice; 8 first locks; 210 a boss whose locks seal
// most columns at the start; 329 a star level split by a column of holes; 438 and 720 late
// bosses; 706 a late star level.
INSTANTIATE_TEST_SUITE_P(Levels, SampleLevel, ::testing::Values(1, 3, 5, 8, 210, 329, 438, 706, 720),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

}  // namespace
