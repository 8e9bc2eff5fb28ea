// The text form must read back as written and split the way the game's reader splits it.

#include <gtest/gtest.h>

#include "level_design/first_levels.h"
#include "level_design/level_text.h"

namespace levelgen {
namespace {

TEST(LevelText, TopRowIsWrittenFirst) {
    LevelData data = ClassicBoard();
    // Columns come first and row 0 is the bottom, so kRows - 1 is the line written first. The
    // different codes, 24 on top and 15 below, would expose a flipped board.
    data.grid[0][kRows - 1] = 0;
    data.grid[6][kRows - 1] = 0;
    data.grid[3][kRows - 1] = 24;
    data.grid[3][0] = 15;
    const std::string text = FormatLevel(data);
    EXPECT_TRUE(text.starts_with("0\t1\t1\t24\t1\t1\t0\n"));
    // The text must not end in a newline, because SplitTokens would turn that into an extra empty
    // token.
    EXPECT_TRUE(text.ends_with("\n0\t1\t1\t15\t1\t1\t0"));
}

TEST(LevelText, BossTailFollowsTheGridOnePerLine) {
    LevelData data = HandMadeLevel(3);
    // Three different numbers, so that two fields swapped in writing or reading would show.
    data.boss = BossParams{40, 90, 2};
    const std::string text = FormatLevel(data);
    EXPECT_TRUE(text.ends_with("1\t1\n40\n90\n2"));
    const auto back = ParseLevel(text, 3);
    ASSERT_TRUE(back && back->boss);
    EXPECT_EQ(back->boss->health, 40);
    EXPECT_EQ(back->boss->time_limit, 90);
    EXPECT_EQ(back->boss->boss_number, 2);
}

TEST(LevelText, RoundTripsEveryHandMadeLevel) {
    for (int level = 1; level <= kHandMadeLevels; ++level) {
        const LevelData data = HandMadeLevel(level);
        const auto back = ParseLevel(FormatLevel(data), level);
        ASSERT_TRUE(back) << level;
        EXPECT_EQ(back->grid, data.grid) << level;
        // Only the presence of the tail is compared here; its values are checked in the boss test
        // above.
        EXPECT_EQ(back->boss.has_value(), data.boss.has_value()) << level;
    }
}

TEST(LevelText, EverySeparatorEndsAToken) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Neighbouring separators leave an empty token between them, and a closing one leaves an empty
    // token at the end. A carriage return is no separator and stays in its token.
    const Case cases[] = {
        {"1\t2\n3", {"1", "2", "3"}},
        {"1\t\t2", {"1", "", "2"}},
        {"1\n", {"1", ""}},
        {"1\r\n2", {"1\r", "2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTokens(c.text), c.tokens) << c.text;
}

TEST(LevelText, ReadsCarriageReturnsAndCountsTheBossTailFromTheEnd) {
    std::string text;
    for (int row = 0; row < kRows; ++row) text += "1\t1\t1\t1\t1\t1\t1\r\n";
    text += "7\r\n55\r\n100\r\n3";  // the 7 is ignored: the tail is the last three tokens
    const auto data = ParseLevel(text, 6);
    ASSERT_TRUE(data && data->boss);
    // The last cell of a line arrives as "1\r", so this shows that the number is read despite the
    // carriage return.
    EXPECT_EQ(data->grid[6][0], 1);
    EXPECT_EQ(data->boss->health, 55);
    EXPECT_EQ(data->boss->time_limit, 100);
    EXPECT_EQ(data->boss->boss_number, 3);
}

TEST(LevelText, RefusesMalformedFiles) {
    const std::string grid = FormatLevel(ClassicBoard());
    std::string error;
    EXPECT_FALSE(ParseLevel("1\t1\t1", 4, &error));
    EXPECT_NE(error.find("tokens"), std::string::npos);
    EXPECT_FALSE(ParseLevel(grid, 3, &error)) << "a boss level needs its three tail tokens";
    std::string bad = grid;
    // Level 4 needs no tail, which leaves the letter as the only reason to refuse.
    bad[0] = 'x';
    EXPECT_FALSE(ParseLevel(bad, 4, &error));
    // The closing newline makes the last three tokens 40, 90 and an empty one, so the count alone
    // would pass.
    EXPECT_FALSE(ParseLevel(grid + "\n40\n90\n", 3, &error)) << "an empty last token is not a boss number";
}

}  // namespace
}  // namespace levelgen
