// The game binary driven by scripts, headless: dumps, screenshots, script errors, options.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/png_file.h"

namespace {

struct RunResult {
    int exitCode;
    std::string out;
};

class GameBinary : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tormalin-script-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    RunResult Run(const std::string& script, const std::string& options, const std::string& data = "data") {
        const auto file = dir_ / "run.script";
        std::ofstream(file) << script;
        const std::string cmd = std::string(TORMALIN_GAME_EXE) + " --headless --data-dir " +
                                (dir_ / data).string() + " " + options + " --script " + file.string() +
                                " 2>" + (dir_ / "err.txt").string();
        RunResult r{-1, {}};
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        const int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    std::string Err() const {
        std::ifstream in(dir_ / "err.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir_;
};

TEST_F(GameBinary, DumpReportsTheSceneTheBoardAndTheFrame) {
    auto r = Run("frames 100\ndump\n", "--seed 5 --level 1");
    ASSERT_EQ(r.exitCode, 0) << Err();
    for (const char* field :
         {"\"frame\":100", "\"scene\":\"PlayScene\"", "\"mode\":1", "\"level\":1", "\"cells\":[[",
          "\"jewels\":[[", "\"frame_pieces\":[[\"", "\"noSelect\":", "\"log\":["})
        EXPECT_NE(r.out.find(field), std::string::npos) << field << " missing from " << r.out.substr(0, 300);
    EXPECT_NE(r.out.find("Level number - 1"), std::string::npos);
}

// Every dump line is JSON, whatever bytes the store and the level files hold: a blob stored
// where text belongs, and a level file of binary bytes that the log line quotes.
TEST_F(GameBinary, DumpsStayJsonWithABlobStoredAndABinaryLevelFile) {
    const std::string blob("\xff\xfe\"\\\x00\x80\xc3(\xed\xa0\x80\xf4\x90\x80\x80 ok \xc3\xa9", 22);
    std::filesystem::create_directories(dir_ / "data");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "data" / "settings.sqlite").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* put = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES('FirstTime', ?1)", -1, &put, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(put, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
        sqlite3_finalize(put);
        sqlite3_close(db);
    }
    const auto level = dir_ / "binary-level";
    std::ofstream(level, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\xff\t\xc0\x80", 12);
    auto r = Run("frames 10\ndump\n", "--level-file " + level.string());
    ASSERT_EQ(r.exitCode, 0) << Err();
    auto played = Run("frames 30\ndump\n", "--level 1");
    ASSERT_EQ(played.exitCode, 0) << Err();
    int dumps = 0;
    for (const std::string* out : {&r.out, &played.out}) {
        std::istringstream lines(*out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{\"frame\"", 0) != 0) continue;
            ++dumps;
            nlohmann::json dump;
            ASSERT_NO_THROW(dump = nlohmann::json::parse(line)) << line.substr(0, 400);
            ASSERT_TRUE(dump.contains("settings")) << line.substr(0, 400);
            if (out == &r.out) {
                // The refused file's token is quoted, its stray bytes shown as U+FFFD.
                bool quoted = false;
                for (const auto& l : dump["log"])
                    quoted |= l.get<std::string>().find("binary-level, line 1: token 0 (\"\xef\xbf\xbdPNG") !=
                              std::string::npos;
                EXPECT_TRUE(quoted) << line.substr(0, 400);
            }
        }
    }
    EXPECT_EQ(dumps, 2);
}

// Every key the game keeps, stored with a type it does not expect (or a value far out of
// range): the game still goes from the first scene through the map into a level.
TEST_F(GameBinary, EverySettingOfAnUnexpectedTypeStillPlays) {
    std::filesystem::create_directories(dir_ / "data");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "data" / "settings.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                           "INSERT INTO kv VALUES ('one', 'yes'), ('DATA', 12), ('LASTPOS', 1e300),"
                           "('LASTPOSX', x'ff00'), ('classichightscore', 'best'), ('MUSIC', x'01'),"
                           "('SOUND', 2.5), ('LevelComplete', -9e18), ('Rated', 'no'), ('FirstTime', 7)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto r = Run("frames 130\nbutton Arcade\nframes 60\ntap-level 1\nbutton ArcadeScene\nframes 200\ndump\n",
                 "--seed 3", "data");
    ASSERT_EQ(r.exitCode, 0) << Err();
    EXPECT_NE(r.out.find("\"scene\":\"PlayScene\""), std::string::npos) << r.out.substr(0, 300);
    EXPECT_NE(r.out.find("\"level\":1"), std::string::npos);
}

TEST_F(GameBinary, ScreenshotShowsTheBoard) {
    const auto png = dir_ / "shot.png";
    auto r = Run("frames 100\nscreenshot " + png.string() + "\n", "--seed 5 --level 2");
    ASSERT_EQ(r.exitCode, 0) << Err();
    engine::Image shot;
    std::string whyNot;
    ASSERT_TRUE(engine::LoadPng(png.string(), shot, whyNot)) << whyNot;
    EXPECT_EQ(shot.width, 480);
    EXPECT_EQ(shot.height, 800);
    // The board area is busy with jewels: many different colours, unlike an empty screen.
    std::set<uint32_t> colours;
    for (int y = 200; y < 700; y += 7)
        for (int x = 30; x < 450; x += 7) {
            const engine::Rgba p = shot.At(x, y);
            colours.insert((p.r & 0xF0u) | (p.g & 0xF0u) << 8 | (p.b & 0xF0u) << 16 | (p.a & 0xF0u) << 24);
        }
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(GameBinary, ScriptErrorsNameTheLineAndFail) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 2\nfly away\n", "script line 2: unknown command \"fly\""},
        {"# comment\nframes x\n", "script line 2: frames needs a count"},
        {"press 10\n", "script line 1: expected X Y"},
        {"button Nothing\n", "script line 1: no active button named \"Nothing\""},
        {"swap 0 0 9 9\n", "script line 1: cell outside the 7 x 9 board"},
    };
    for (const auto& c : cases) {
        auto r = Run(c.script, "--level 1");
        EXPECT_NE(r.exitCode, 0) << c.script;
        EXPECT_NE(Err().find(c.message), std::string::npos) << c.script << " -> " << Err();
    }
}

TEST_F(GameBinary, BadOptionsAreRefused) {
    for (const char* opts :
         {"--level 0", "--level 721", "--seed minus", "--frobnicate", "--window 480", "--window 10x10",
          "--window 480x", "--window -480x800", "--window 480x800x2", "--window 99999x800"}) {
        auto r = Run("frames 1\n", opts);
        EXPECT_EQ(r.exitCode, 2) << opts;
    }
}

TEST_F(GameBinary, LevelFilePlaysAnyFileAsTheGivenLevel) {
    const auto level = dir_ / "mine.txt";
    std::string text;
    for (int row = 0; row < 9; ++row)
        text += std::string(row == 0 ? "0\t1\t1\t1\t1\t1\t0" : "1\t1\t1\t1\t1\t1\t1") + "\n";
    std::ofstream(level) << text;
    auto r = Run("frames 100\ndump\n", "--level-file " + level.string());
    ASSERT_EQ(r.exitCode, 0) << Err();
    EXPECT_NE(r.out.find("\"level\":1"), std::string::npos);
    EXPECT_EQ(r.out.find("[0,8,1,0]"), std::string::npos) << "(0, 8) is a hole in this file";
    EXPECT_NE(r.out.find("[1,8,1,0]"), std::string::npos);
}

// A script's press and release with no frame between is a tap that arrives within one frame:
// it selects and shows the frame, and a second one on a neighbour swaps.
TEST_F(GameBinary, ScriptedTapsWithNoFrameBetweenSelectAndSwap) {
    const auto level = dir_ / "full.txt";
    std::string text;
    for (int row = 0; row < 9; ++row) text += "1\t1\t1\t1\t1\t1\t1\n";
    std::ofstream(level) << text;
    // Fillers that line up nowhere, with 4 4 5 along row 0 and a 4 above the 5.
    std::string jewels = "jewels";
    for (int y = 8; y >= 0; --y)
        for (int x = 0; x < 7; ++x) {
            int kind = x % 2 + 2 * (y % 2);
            if (y == 0 && x < 2) kind = 4;
            if (y == 0 && x == 2) kind = 5;
            if (y == 1 && x == 2) kind = 4;
            jewels += " " + std::to_string(kind);
        }
    const std::string script = "frames 120\n" + jewels +
                               "\npress-cell 2 0\nrelease-cell 2 0\nframes 2\ndump\nframes 1\n"
                               "press-cell 2 1\nrelease-cell 2 1\nframes 3\ndump\n";
    auto r = Run(script, "--seed 4 --level 4 --level-file " + level.string());
    ASSERT_EQ(r.exitCode, 0) << Err();
    const size_t second = r.out.find("{\"frame\"", 1);
    ASSERT_NE(second, std::string::npos) << r.out.substr(0, 300);
    const std::string tapped = r.out.substr(0, second), swapped = r.out.substr(second);
    EXPECT_NE(tapped.find("\"selected\":[2,0]"), std::string::npos) << tapped.substr(0, 300);
    EXPECT_NE(tapped.find("\"selector\":true"), std::string::npos) << "the frame shows after a tap";
    EXPECT_NE(tapped.find("[0,0,4,0]"), std::string::npos);
    EXPECT_EQ(swapped.find("[0,0,4,0]"), std::string::npos) << "4 4 4 was made and removed";
    EXPECT_NE(swapped.find("\"selector\":false"), std::string::npos);
}

TEST_F(GameBinary, TheSameSeedAndScriptGiveTheSameGame) {
    // Each run starts from its own empty settings, as a first run of the game.
    const std::string script = "frames 120\ndump\nswap 2 2 2 3\nframes 120\ndump\n";
    auto a = Run(script, "--seed 11 --level 4", "a");
    auto b = Run(script, "--seed 11 --level 4", "b");
    ASSERT_EQ(a.exitCode, 0) << Err();
    EXPECT_EQ(a.out, b.out);
    auto c = Run(script, "--seed 12 --level 4", "c");
    EXPECT_NE(a.out, c.out) << "another seed deals another board";
}

}  // namespace
