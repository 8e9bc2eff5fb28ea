// The level report's quick run: a fixed sample of levels, played by the casual model and the
// expert, must keep the casual model's targets and the expert's floor. It plays real games, so
// it is left to the release build: under the sanitizers it would take far too long.
#include <gtest/gtest.h>

#include <string>

#include "../support/game_run.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(LevelReportQuick, TargetsHoldOnTheSample) {
    if (kSanitized) GTEST_SKIP() << "the quick report plays a few hundred games: release build only";
    const testsupport::GameRun report =
        testsupport::RunTool("levelreport", {"--quick", "-j", "4", "--game", TORMALIN_GAME_EXE});
    EXPECT_EQ(report.exitCode, 0) << report.err << report.out;
    EXPECT_NE(report.out.find("; 0 targets missed"), std::string::npos) << report.out;
}

}  // namespace
