// The log file: lines land in it in order, it is started anew at its bound with the old one
// kept beside it, and a file that cannot be opened or written never stops the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/test_support.h"
#include "platform/log.h"

using engine::Log;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LogFile : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);  // the fallbacks below print to stderr
        (void)Log::TakeRecent();
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetQuiet(false);
        (void)Log::TakeRecent();
    }
    testsupport::TempDir dir_;
    const fs::path file_ = dir_.Path() / "tormalin.log";
};

TEST_F(LogFile, LinesGoToTheFileInOrderAndALaterRunAppends) {
    ASSERT_TRUE(Log::OpenFile(file_.string()));
    EXPECT_EQ(Log::FilePath(), file_.string());
    Log::Write("first");
    Log::Write("second");
    Log::CloseFile();
    ASSERT_TRUE(Log::OpenFile(file_.string()));
    Log::Write("third");
    const std::string text = Slurp(file_);
    const size_t a = text.find(" first\n"), b = text.find(" second\n"), c = text.find(" third\n");
    ASSERT_NE(a, std::string::npos) << text;
    ASSERT_NE(c, std::string::npos) << text;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(Log::TakeRecent().size(), 3u) << "the script's copy is kept as well";
}

TEST_F(LogFile, AtItsBoundTheFileStartsAnewAndTheOldOneIsKeptBesideIt) {
    constexpr size_t kBound = 2000;
    ASSERT_TRUE(Log::OpenFile(file_.string(), kBound));
    for (int i = 0; i < 300; ++i) Log::Write("line " + std::to_string(i) + " of the log");
    const fs::path old = file_.string() + ".1";
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(file_), kBound);
    EXPECT_LE(fs::file_size(old), kBound);
    EXPECT_GT(fs::file_size(old), kBound / 2) << "the old file was full when it was moved aside";
    const std::string now = Slurp(file_), before = Slurp(old);
    EXPECT_NE(now.find(" line 299 of the log\n"), std::string::npos) << "the newest line is in the file";
    EXPECT_EQ((now + before).find(" line 0 of the log\n"), std::string::npos) << "the oldest lines are gone";
    // Every line is whole: the two files end and begin at line ends.
    EXPECT_EQ(before.back(), '\n');
    EXPECT_EQ(now.back(), '\n');

    // A file left over the bound by an earlier run is moved aside before this run writes.
    Log::CloseFile();
    std::ofstream(file_, std::ios::app) << std::string(kBound, 'x') << "\n";
    ASSERT_TRUE(Log::OpenFile(file_.string(), kBound));
    Log::Write("fresh");
    EXPECT_LT(fs::file_size(file_), 100u);
}

// When the old file's place is taken (here by a folder), the full file is emptied instead:
// the bound still holds.
TEST_F(LogFile, AnOldFileThatCannotBeReplacedStillKeepsTheBound) {
    const fs::path old = file_.string() + ".1";
    fs::create_directories(old / "in-the-way");
    ASSERT_TRUE(Log::OpenFile(file_.string(), 500));
    for (int i = 0; i < 100; ++i) Log::Write("line " + std::to_string(i));
    EXPECT_LE(fs::file_size(file_), 500u);
    EXPECT_NE(Slurp(file_).find(" line 99\n"), std::string::npos);
    EXPECT_EQ(Log::FilePath(), file_.string());
}

// A log that cannot be opened or written: the call says so, the lines stay on the terminal
// and in the script's copy, and nothing else changes.
TEST_F(LogFile, AFileThatCannotBeOpenedOrWrittenLeavesTheLogOnTheTerminal) {
    struct Case {
        const char* what;
        fs::path path;
        bool opens;  // the file opens, but writing it fails
    };
    fs::create_directories(dir_.Path() / "a-folder");
    fs::create_directories(dir_.Path() / "locked");
    fs::permissions(dir_.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes into a read-only folder all the same
    for (const Case& c : {Case{"a folder in its place", dir_.Path() / "a-folder", false},
                          Case{"a missing folder", dir_.Path() / "missing" / "tormalin.log", false},
                          Case{"a read-only folder", dir_.Path() / "locked" / "tormalin.log", root},
                          Case{"a full disk", "/dev/full", true}}) {
        SCOPED_TRACE(c.what);
        (void)Log::TakeRecent();
        EXPECT_EQ(Log::OpenFile(c.path.string()), c.opens);
        Log::Write("still logged");
        if (c.path == "/dev/full") {
            EXPECT_EQ(Log::FilePath(), "") << "the file was given up at the failed write";
        }
        Log::Write("and again");
        EXPECT_EQ(Log::FilePath(),
                  root && c.path.parent_path().filename() == "locked" ? c.path.string() : "");
        const auto lines = Log::TakeRecent();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "still logged");
        EXPECT_EQ(lines.back(), "and again");
        Log::CloseFile();
    }
    fs::permissions(dir_.Path() / "locked", fs::perms::owner_all);
}

}  // namespace
