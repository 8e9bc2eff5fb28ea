// Reading level files: decoding of cell codes, boss tails, line endings, and the refusal of
// broken files with a message that names the file and the token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/level_file.h"

namespace {

constexpr int kPictures = 10;  // the play scene's cell picture list

// Nine lines of seven ones, the first replaceable, so a case can put its odd code at tokens 0 to
// 6. No line end follows the last row; tests that add values after the grid begin them with their
// own "\n".
std::string Grid(const std::string& firstLine = "1\t1\t1\t1\t1\t1\t1", const std::string& eol = "\n") {
    std::string s = firstLine;
    for (int row = 1; row < 9; ++row) s += eol + "1\t1\t1\t1\t1\t1\t1";
    return s;
}

// The name decides how the text is read: in these tests "3", "6" and "9" are boss levels and "4"
// is an ordinary one. Without a fifth argument, messages call the file "Maps/" plus the name.
LevelReadResult Read(const std::string& text, const std::string& name = "4") {
    return ParseLevel(text, name, kPictures, kPictures - 1);
}

// In a two-digit code the tens are the type and the units the effect, so 25 gives type 2, effect
// 5. A single digit is a bare type, and 20 means the same as 2. The exception is 10, which comes
// out as 0 and 0 rather than type 1.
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
    // The map is indexed column first, with row 0 at the bottom, so text line n, counted from
    // zero, lands in row 8 - n: the first line is row 8, the second row 7.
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
    // The 7 is an extra token ahead of the boss values. Counting from the end gives 40, 90 and 2;
    // counting from the grid would give a health of 7.
    auto r = Read(Grid() + "\n7\n40\n90\n2", "3");
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_TRUE(r.level->isBossLevel);
    EXPECT_EQ(r.level->bossHealth, 40);
    EXPECT_EQ(r.level->timeLimit, 90);
    EXPECT_EQ(r.level->bossNumber, 2);
}

TEST(LevelFile, ALineBreakAfterTheLastTokenIsNoToken) {
    // If a trailing blank counted as a token, the last three would shift to 90, 2 and an empty
    // one. The final tail holds a tab, which elsewhere separates tokens.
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
    // Spaces do not separate tokens, so each line turns into one long token, and the first of them
    // is the one reported.
    for (char& c : spaces)
        if (c == '\t') c = ' ';
    // Token numbers count from zero through the whole file, so the second code of the first line
    // is token 1. Texts holding a nul byte are built with an explicit length, since a plain
    // literal would end at the first nul.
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
    // These are the highest values accepted with limits 4 and 3: code 4 is type 4, and 13 is type
    // 1 with effect 3. Code 14 above fails on its effect alone.
    EXPECT_TRUE(ParseLevel(Grid("4\t13\t1\t1\t1\t1\t1"), "4", 4, 3).level);
}

// Nine rows of seven codes, top row first, '.' a hole and '1' a cell.
std::string Layout(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        for (size_t c = 0; c < row.size(); ++c)
            text += std::string(c ? "\t" : "") + (row[c] == '.' ? "0" : "1");
        text += "\n";
    }
    return text;
}

TEST(LevelFile, MessagesNameTheFileAsGivenWithTheLineAndTheCell) {
    auto r = ParseLevel(Grid("1\tq\t1\t1\t1\t1\t1"), "4", kPictures, kPictures - 1, "/home/me/lvl.txt");
    EXPECT_EQ(r.error.find("Level file /home/me/lvl.txt, line 1:"), 0u) << r.error;
    EXPECT_EQ(r.error.find("Maps/4"), std::string::npos) << r.error;

    std::string text;
    // The bad code is token 4 * 7 + 2 = 30. Tokens count from zero, while the line, row and column
    // in the message count from one, giving 5, 5 and 3.
    for (int row = 0; row < 9; ++row) text += row == 4 ? "1\t1\tz\t1\t1\t1\t1\n" : "1\t1\t1\t1\t1\t1\t1\n";
    r = ParseLevel(text, "4", kPictures, kPictures - 1, "mine.txt");
    EXPECT_EQ(r.error,
              "Level file mine.txt, line 5: token 30 (\"z\") is not a whole number (row 5 from the top, "
              "column 3)");
    // Windows line ends count lines the same way.
    std::string crlf = Grid("1\t1\t1\t1\t1\t1\t1", "\r\n");
    crlf.replace(crlf.rfind("\t1"), 2, "\t77");  // the last cell: type 7 with effect 7
    // The lower limits of 4 and 3 put type 7 and effect 7 out of range. The last cell is token 8 *
    // 7 + 6 = 62.
    r = ParseLevel(crlf, "4", 4, 3, "mine.txt");
    EXPECT_NE(r.error.find("line 9: token 62 (\"77\") has no cell picture"), std::string::npos) << r.error;
    // A boss value is named by what it is.
    r = ParseLevel(Grid() + "\n40\nsoon\n2", "6", kPictures, kPictures - 1, "boss.txt");
    EXPECT_NE(r.error.find("line 11: token 64 (\"soon\") is not a whole number (the time limit)"),
              std::string::npos)
        << r.error;
}

// A move swaps two neighbours to line up three alike, so a layout needs three cells in line and a
// fourth beside them from which a jewel can be swapped in. The cases lie on both sides of that
// border.
TEST(LevelFile, LayoutsThatCanNeverHoldAMoveAreRefusedAndSaySo) {
    const std::vector<std::string> holes(9, ".......");
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool playable;
    };
    std::vector<Case> cases;
    cases.push_back({"all holes", holes, false});
    auto one = holes;
    one[4] = "...1...";
    cases.push_back({"one cell", one, false});
    auto rowOfThree = holes;
    rowOfThree[8] = "111....";
    cases.push_back({"a row of three", rowOfThree, false});
    auto columnOfThree = holes;
    for (int r = 6; r < 9; ++r) columnOfThree[r] = "1......";
    cases.push_back({"a column of three", columnOfThree, false});
    auto square = holes;
    // Four cells would be enough in number, but no three of them are in line.
    square[7] = "11.....";
    square[8] = "11.....";
    cases.push_back({"a square of four", square, false});
    auto rowOfFour = holes;
    rowOfFour[8] = "1111...";
    cases.push_back({"a row of four", rowOfFour, true});
    // The added cell stands above the third cell of the row, so a vertical swap can bring its
    // jewel into the line.
    auto corner = rowOfThree;
    corner[7] = "..1....";
    cases.push_back({"three and one above the end", corner, true});
    auto column = holes;
    for (auto& row : column) row = "...1...";
    cases.push_back({"one full column (vertical swaps)", column, true});
    for (const Case& c : cases) {
        auto r = Read(Layout(c.rows));
        EXPECT_EQ(r.level.has_value(), c.playable) << c.what << ": " << r.error;
        if (!c.playable) {
            EXPECT_NE(r.error.find("can never hold a move"), std::string::npos) << c.what;
        }
    }
    EXPECT_NE(Read(Layout(holes)).error.find("a layout with no cells"), std::string::npos);
    EXPECT_NE(Read(Layout(one)).error.find("a layout of one cell"), std::string::npos);
}

TEST(LevelFile, TokensTheLevelDoesNotReadAreWarnedAbout) {
    auto exact = Read(Grid() + "\n");
    ASSERT_TRUE(exact.level);
    EXPECT_TRUE(exact.warnings.empty());
    auto boss = Read(Grid() + "\n40\n90\n2\n", "3");
    ASSERT_TRUE(boss.level);
    EXPECT_TRUE(boss.warnings.empty());

    // The 63 codes are tokens 0 to 62, so the first extra one is token 63. It earns a warning and
    // does not cost the level.
    auto one = Read(Grid() + "\n5");
    ASSERT_TRUE(one.level) << "still played";
    ASSERT_EQ(one.warnings.size(), 1u);
    EXPECT_NE(one.warnings[0].find("line 10: token 63 (\"5\") comes after the 63 cell codes and is not read"),
              std::string::npos)
        << one.warnings[0];

    // A file of millions of tokens is counted, not kept, and told.
    std::string huge = Grid() + "\n";
    // The text ends in a tab, which adds no empty token: one token is named and the other 1999999
    // are counted, all in a single warning.
    for (int i = 0; i < 2000000; ++i) huge += "1\t";
    auto big = Read(huge);
    ASSERT_TRUE(big.level);
    ASSERT_EQ(big.warnings.size(), 1u);
    EXPECT_NE(big.warnings[0].find("and 1999999 more tokens after the 63 cell codes are not read"),
              std::string::npos)
        << big.warnings[0];

    // The last three tokens are the boss values, which leaves tokens 63 and 64 unread: the 7 is
    // named and the 8 is counted as one more.
    auto between = Read(Grid() + "\n7\n8\n40\n90\n2", "3");
    ASSERT_TRUE(between.level);
    EXPECT_EQ(between.level->timeLimit, 90);
    ASSERT_EQ(between.warnings.size(), 1u);
    EXPECT_NE(between.warnings[0].find("(\"7\") and 1 more token before the boss values are not read"),
              std::string::npos)
        << between.warnings[0];
}

}  // namespace
