// Reading level files: decoding of cell codes, boss tails, line endings, and the refusal of
// broken files with a message that names the file and the token.
#include <gtest/gtest.h>

#include <string>

#include "board/level_file.h"

namespace {

constexpr int kPictures = 10;  // the play scene's cell picture list

std::string Grid(const std::string& firstLine = "1\t1\t1\t1\t1\t1\t1", const std::string& eol = "\n") {
    std::string s = firstLine;
    for (int row = 1; row < 9; ++row) s += eol + "1\t1\t1\t1\t1\t1\t1";
    return s;
}

LevelReadResult Read(const std::string& text, const std::string& name = "4") {
    return ParseLevel(text, name, kPictures, kPictures - 1);
}

TEST(CellCodes, DecodeIntoTypeAndEffect) {
    struct Case {
        int code, type, effect;
    } cases[] = {{1, 1, 0}, {2, 2, 0}, {9, 9, 0}, {20, 2, 0}, {14, 1, 4}, {25, 2, 5}, {99, 9, 9}, {10, 0, 0}};
    for (auto c : cases) {
        int type = -1, effect = -1;
        DecodeCellCode(c.code, type, effect);
        EXPECT_EQ(type, c.type) << c.code;
        EXPECT_EQ(effect, c.effect) << c.code;
    }
}

TEST(LevelFile, TopLineIsTheTopRowWithHolesWhereTheCodeIsZero) {
    auto r = Read(Grid("0\t1\t1\t1\t1\t1\t0"));
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->map[0][8], 0);
    EXPECT_EQ(r.level->map[6][8], 0);
    EXPECT_EQ(r.level->map[1][8], 1);
    EXPECT_EQ(r.level->map[0][7], 1);
    EXPECT_FALSE(r.level->isBossLevel);
}

TEST(LevelFile, CarriageReturnLineEndsReadLikeLineFeeds) {
    auto lf = Read(Grid("0\t2\t14\t25\t1\t1\t1"));
    auto crlf = Read(Grid("0\t2\t14\t25\t1\t1\t1", "\r\n"));
    ASSERT_TRUE(lf.level && crlf.level) << crlf.error;
    EXPECT_EQ(lf.level->map, crlf.level->map);
}

TEST(LevelFile, BossLevelReadsHealthTimeAndNumberFromTheEnd) {
    auto r = Read(Grid() + "\n7\n40\n90\n2", "3");
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_TRUE(r.level->isBossLevel);
    EXPECT_EQ(r.level->bossHealth, 40);
    EXPECT_EQ(r.level->timeLimit, 90);
    EXPECT_EQ(r.level->bossNumber, 2);
}

TEST(LevelFile, ALineBreakAfterTheLastTokenIsNoToken) {
    for (const char* tail : {"\n", "\r\n", "\n\n", " \t\n"}) {
        auto r = Read(Grid() + "\n7\n40\n90\n2" + tail, "3");
        ASSERT_TRUE(r.level) << r.error;
        EXPECT_EQ(r.level->bossHealth, 40);
        EXPECT_EQ(r.level->timeLimit, 90);
        EXPECT_EQ(r.level->bossNumber, 2);
    }
}

TEST(LevelFile, OrdinaryLevelsAndClassicIgnoreWhatFollowsTheGrid) {
    for (const char* name : {"4", "classic"}) {
        auto r = Read(Grid() + "\n40\n90\n2\n", name);
        ASSERT_TRUE(r.level) << r.error;
        EXPECT_FALSE(r.level->isBossLevel) << name;
    }
    auto classic = Read(Grid(), "classic");
    EXPECT_FALSE(classic.level->levelNumber.has_value());
}

// Every kind of broken file met so far, each refused with a message naming the file and what
// is wrong, never read as a board.
TEST(LevelFile, BrokenFilesAreRefusedWithTheFileAndToken) {
    std::string sixtyTwo = Grid();
    sixtyTwo.erase(sixtyTwo.rfind('\t'));  // the last code gone
    std::string spaces = Grid();
    for (char& c : spaces)
        if (c == '\t') c = ' ';
    struct Case {
        const char* what;
        std::string text;
        std::string name;
        std::string expected;  // part of the message
    } cases[] = {
        {"letter", Grid("1\tx\t1\t1\t1\t1\t1"), "4", "token 1 (\"x\") is not a whole number"},
        {"empty token", Grid("1\t\t1\t1\t1\t1\t1"), "4", "token 1 (\"\") is empty"},
        {"too few", "1\t1\t1", "4", "only 3 tokens"},
        {"negative", Grid("1\t-3\t1\t1\t1\t1\t1"), "4", "token 1 (\"-3\") is not a cell code"},
        {"code 10", Grid("10\t1\t1\t1\t1\t1\t1"), "4", "token 0 (\"10\") has no cell picture"},
        {"too big", Grid("1\t100\t1\t1\t1\t1\t1"), "4", "token 1 (\"100\") is not a cell code"},
        {"no boss tail", Grid(), "6", "a boss level needs boss health"},
        {"bad boss token", Grid() + "\n40\nabc\n2", "6", "(\"abc\") is not a whole number"},
        {"zero health", Grid() + "\n0\n90\n2", "9", "must be above zero"},
        {"empty file", "", "4", "token 0 (\"\") is empty"},
        {"blanks only", " \r\n\n\t ", "4", "token 0 (\"\") is empty"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "4",
         "token 0 (\"\x89PNG \") is not a whole number"},
        {"nul in a code", Grid(std::string("1\t1\0\t1\t1\t1\t1\t1", 14)), "4", "token 1"},
        {"62 codes", sixtyTwo, "4", "only 62 tokens"},
        {"spaces for tabs", spaces, "4", "token 0 (\"1 1 1 1 1 1 1\") is not a whole number"},
        {"decimal point", Grid("1\t1.5\t1\t1\t1\t1\t1"), "4", "token 1 (\"1.5\") is not a whole number"},
        {"hexadecimal", Grid("0x1\t1\t1\t1\t1\t1\t1"), "4", "token 0 (\"0x1\") is not a whole number"},
        {"sign alone", Grid("1\t-\t1\t1\t1\t1\t1"), "4", "token 1 (\"-\") is not a whole number"},
        {"huge number", Grid("1\t99999999999999999999\t1\t1\t1\t1\t1"), "4", "is not a whole number"},
        {"negative boss number", Grid() + "\n40\n90\n-2", "3", "(\"-2\") must be above zero"},
        {"boss tail too short", Grid() + "\n40\n90", "3", "a boss level needs boss health"},
    };
    for (const auto& c : cases) {
        auto r = Read(c.text, c.name);
        EXPECT_FALSE(r.level) << c.what;
        EXPECT_NE(r.error.find("Maps/" + c.name), std::string::npos) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(LevelFile, ACodeWithoutAPictureIsRefused) {
    // With only four pictures, type 5 and effect 4 have none.
    EXPECT_FALSE(ParseLevel(Grid("5\t1\t1\t1\t1\t1\t1"), "4", 4, 3).level);
    EXPECT_FALSE(ParseLevel(Grid("14\t1\t1\t1\t1\t1\t1"), "4", 4, 3).level);
    EXPECT_TRUE(ParseLevel(Grid("4\t13\t1\t1\t1\t1\t1"), "4", 4, 3).level);
}

}  // namespace
