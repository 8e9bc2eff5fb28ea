// The level report's quick run: a fixed sample of levels, played by the casual model and the
// expert, must keep the casual model's targets and the expert's floor. It plays real games, so
// it is left to the release build: under the sanitizers it would take far too long.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(LevelReportQuick, TargetsHoldOnTheSample) {
    if (kSanitized) GTEST_SKIP() << "the quick report plays a few hundred games: release build only";
    const std::filesystem::path game = TORMALIN_GAME_EXE;
    const std::filesystem::path report = game.parent_path() / "levelreport";
    ASSERT_TRUE(std::filesystem::exists(report)) << report << " is built with the game";
    const std::string cmd = report.string() + " --quick -j 4 --game " + game.string() + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 1024> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("; 0 targets missed"), std::string::npos) << out;
}

}  // namespace
