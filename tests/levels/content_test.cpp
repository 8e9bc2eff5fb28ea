// The committed content/ folder is exactly what the generator makes with its default seed, and
// every file in it keeps the level rules and the file format.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "level_design/difficulty.h"
#include "level_design/generator.h"
#include "level_design/level_files.h"
#include "level_design/level_text.h"
#include "level_design/validator.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;

// The folder comes from a macro that the build defines, so the tests read the committed files
// whatever the working directory is.
const fs::path kContent = TORMALIN_CONTENT_DIR;

// Binary mode keeps the bytes as stored, so a carriage return or a changed line ending shows up in
// the comparisons. A file that can't be opened gives an empty string rather than an error, so
// callers have to check for existence or emptiness themselves.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The paths are relative, so the same list works under both the committed folder and a freshly
// generated one. The classic board appears twice, once under Maps/ and once at the top.
std::vector<std::string> CommittedPaths() {
    std::vector<std::string> paths;
    for (int level = 1; level <= kLevelCount; ++level) paths.push_back("Maps/" + std::to_string(level));
    paths.push_back("Maps/classic");
    paths.push_back("classic");
    return paths;
}

// Takes only paths from CommittedPaths: both classic paths give kClassicLevel, and otherwise the
// five characters of "Maps/" are dropped, so "Maps/12" gives 12. Other text would make std::stoi
// throw.
int LevelOfPath(const std::string& path) {
    return path.ends_with("classic") ? kClassicLevel : std::stoi(path.substr(5));
}

TEST(CommittedContent, RegeneratingWithTheDefaultSeedGivesIdenticalBytes) {
    // The process id keeps test processes running at the same time out of each other's folder; the
    // removal below clears leftovers from an earlier process with the same id.
    const fs::path dir = fs::path(::testing::TempDir()) / ("levelgen_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<std::string> errors;
    ASSERT_TRUE(WriteLevelFiles(kDefaultSeed, dir, errors)) << (errors.empty() ? "" : errors.front());
    for (const std::string& path : CommittedPaths()) {
        ASSERT_TRUE(fs::exists(kContent / path)) << path << " is not committed";
        EXPECT_EQ(ReadFile(dir / path), ReadFile(kContent / path))
            << path << " differs from the generator's output: run levelgen and commit content/";
    }
    fs::remove_all(dir);
}

TEST(CommittedContent, MapsHoldsOnlyTheLevelFiles) {
    // Sets are compared because directory order is unspecified. Equality catches both a stray
    // entry and a missing level.
    std::set<std::string> expected;
    for (const std::string& path : CommittedPaths())
        if (path.starts_with("Maps/")) expected.insert(path.substr(5));
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(kContent / "Maps"))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

TEST(CommittedContent, EveryFilePassesTheValidator) {
    for (const std::string& path : CommittedPaths()) {
        const int level = LevelOfPath(path);
        std::string error;
        const auto data = ParseLevel(ReadFile(kContent / path), level, &error);
        // A failed parse has to end the test here, since the next line dereferences the result.
        // Rule problems are only recorded, so one run lists them for the remaining files too.
        ASSERT_TRUE(data) << path << ": " << error;
        for (const Problem& p : Validate(*data, level)) ADD_FAILURE() << path << ": " << Describe(p);
    }
}

TEST(CommittedContent, EveryFileHasTheExactLayout) {
    for (const std::string& path : CommittedPaths()) {
        SCOPED_TRACE(path);
        const int level = LevelOfPath(path);
        const std::string text = ReadFile(kContent / path);
        ASSERT_FALSE(text.empty());
        // The file ends with its last token: no empty token for the reader to trip on.
        EXPECT_NE(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const std::vector<std::string> tokens = SplitTokens(text);
        // 9 rows of 7 codes make 63 tokens; a boss level adds 3 more, giving 66.
        EXPECT_EQ(tokens.size(), IsBossLevel(level) ? 66u : 63u);
        for (const std::string& t : tokens) EXPECT_FALSE(t.empty());

        // Nine lines of seven tab-separated codes, then the boss tail one value per line.
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Fatal on a mismatch, because the loop below indexes the first kRows lines without
        // checking.
        ASSERT_EQ(lines.size(), IsBossLevel(level) ? 12u : 9u);
        for (int row = 0; row < kRows; ++row) {
            int tabs = 0;
            // Seven codes need six tabs. Counting per line catches a row of eight followed by a
            // row of six, which the token total would miss.
            for (char c : lines[row]) tabs += c == '\t' ? 1 : 0;
            EXPECT_EQ(tabs, kColumns - 1) << "line " << row + 1;
        }
        for (std::size_t i = kRows; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].find('\t'), std::string::npos) << "boss line " << i + 1;
    }
}

TEST(CommittedContent, BossesGrowBandByBandAndTakeTurns) {
    // Per band: mean health and mean clock seconds per point of health.
    struct Sum {
        double health = 0, seconds_per_hit = 0;
        int n = 0;
    };
    std::vector<Sum> bands(Bands().size() + 1);  // [0] the hand-made bosses
    int last_health = 0;
    for (int level = 3; level <= kLevelCount; level += 3) {
        SCOPED_TRACE(level);
        const auto data = ParseLevel(ReadFile(kContent / "Maps" / std::to_string(level)), level);
        ASSERT_TRUE(data && data->boss);
        // The boss number cycles 1, 2, 3: level 3 gives 1, level 6 gives 2, level 9 gives 3 and
        // level 12 gives 1 again.
        EXPECT_EQ(data->boss->boss_number, (level / 3 - 1) % 3 + 1);
        // Counts the bands that start at or below this level, which relies on Bands() being in
        // ascending order. Levels before the first band stay at 0, and a level in Bands()[0] lands
        // in slot 1.
        std::size_t band = 0;
        while (band < Bands().size() && level >= Bands()[band].first_level) ++band;
        Sum& sum = bands[band];
        sum.health += data->boss->health;
        // Adds up each boss's own ratio, so every boss weighs the same in the band's mean whatever
        // its health.
        sum.seconds_per_hit += static_cast<double>(data->boss->time_limit) / data->boss->health;
        sum.n += 1;
        // Health never falls, except on a breather.
        if (!IsBreather(level)) {
            EXPECT_GE(data->boss->health, last_health);
            // Breathers don't update this, so the boss after one is measured against the last
            // ordinary boss, not against the dip.
            last_health = data->boss->health;
        }
    }
    for (std::size_t b = 1; b < bands.size(); ++b) {
        SCOPED_TRACE(b);
        ASSERT_GT(bands[b].n, 0);
        // Both comparisons are strict: each band's mean health must rise while its seconds per
        // point of health fall, so a longer clock alone can't offset tougher bosses.
        EXPECT_GT(bands[b].health / bands[b].n, bands[b - 1].health / bands[b - 1].n);
        EXPECT_LT(bands[b].seconds_per_hit / bands[b].n, bands[b - 1].seconds_per_hit / bands[b - 1].n);
    }
    // Holds the health of the last boss that isn't a breather, which must exceed 200.
    EXPECT_GT(last_health, 5 * 40) << "the last boss should be far tougher than the first";
}

}  // namespace
}  // namespace levelgen
