// The game binary driven by scripts, headless: dumps, screenshots, script errors, options.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/game_run.h"
#include "platform/png_file.h"

namespace {

using testsupport::GameRun;

class GameBinary : public ::testing::Test {
  protected:
    // Runs the game with `script` and the command-line `options` (words between spaces), its
    // data in the folder `data` of this test's own directory.
    GameRun Run(const std::string& script, const std::string& options, const std::string& data = "data") {
        std::vector<std::string> words;
        std::istringstream in(options);
        for (std::string w; in >> w;) words.push_back(w);
        last_ = testsupport::RunGame({words, script, dir_ / data});
        return last_;
    }
    // What the last run wrote to standard error.
    [[nodiscard]] std::string Err() const { return last_.err; }

    testsupport::TempDir tmp_;
    const std::filesystem::path dir_ = tmp_.Path();
    GameRun last_;
};

// Whether a dump's list (cells [x, y, type, effect], jewels [x, y, kind, power]) holds `entry`.
bool Holds(const nlohmann::json& list, const nlohmann::json& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST_F(GameBinary, DumpReportsTheSceneTheBoardAndTheFrame) {
    const GameRun r = Run("frames 100\ndump\n", "--seed 5 --level 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.unreadable.empty()) << r.unreadable.front();
    ASSERT_EQ(r.dumps.size(), 1u) << r.out.substr(0, 300);
    const nlohmann::json& d = r.dumps[0];
    EXPECT_EQ(d["frame"], 100);
    EXPECT_EQ(d["scene"], "PlayScene");
    EXPECT_EQ(d["mode"], 1);
    EXPECT_EQ(d["level"], 1);
    for (const char* list : {"cells", "jewels", "frame_pieces"}) {
        ASSERT_TRUE(d[list].is_array()) << list;
        ASSERT_FALSE(d[list].empty()) << list;
        EXPECT_TRUE(d[list][0].is_array()) << list;
    }
    EXPECT_TRUE(d["frame_pieces"][0][0].is_string());
    EXPECT_TRUE(d.contains("noSelect"));
    ASSERT_TRUE(d["log"].is_array());
    bool levelLine = false;
    for (const auto& line : d["log"])
        levelLine |= line.get<std::string>().find("Level number - 1") != std::string::npos;
    EXPECT_TRUE(levelLine) << d["log"].dump();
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
    const GameRun r = Run("frames 10\ndump\n", "--level-file " + level.string());
    ASSERT_EQ(r.exitCode, 0) << Err();
    const GameRun played = Run("frames 30\ndump\n", "--level 1");
    ASSERT_EQ(played.exitCode, 0) << Err();
    int dumps = 0;
    for (const GameRun* run : {&r, &played}) {
        EXPECT_TRUE(run->unreadable.empty()) << run->unreadable.front().substr(0, 400);
        for (const nlohmann::json& dump : run->DumpsWith("frame")) {
            ++dumps;
            ASSERT_TRUE(dump.contains("settings")) << dump.dump().substr(0, 400);
            if (run == &r) {
                // The refused file's token is quoted, its stray bytes shown as U+FFFD.
                bool quoted = false;
                for (const auto& l : dump["log"])
                    quoted |= l.get<std::string>().find("binary-level, line 1: token 0 (\"\xef\xbf\xbdPNG") !=
                              std::string::npos;
                EXPECT_TRUE(quoted) << dump.dump().substr(0, 400);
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
    const GameRun r =
        Run("frames 130\nbutton Arcade\nframes 60\ntap-level 1\nbutton ArcadeScene\nframes 200\ndump\n",
            "--seed 3", "data");
    ASSERT_EQ(r.exitCode, 0) << Err();
    ASSERT_EQ(r.dumps.size(), 1u) << r.out.substr(0, 300);
    EXPECT_EQ(r.dumps[0]["scene"], "PlayScene");
    EXPECT_EQ(r.dumps[0]["level"], 1);
}

TEST_F(GameBinary, ScreenshotShowsTheBoard) {
    const auto png = dir_ / "shot.png";
    const GameRun r = Run("frames 100\nscreenshot " + png.string() + "\n", "--seed 5 --level 2");
    ASSERT_EQ(r.exitCode, 0) << r.err;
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
        {"key q\n", "script line 1: key needs one of"},
        {"key\n", "script line 1: key needs one of"},
        {"finger tap 10 10\n", "script line 1: finger needs down|move|up X Y [ID]"},
        {"finger down 10\n", "script line 1: finger needs down|move|up X Y [ID]"},
        {"pad x\n", "script line 1: pad needs one of"},
    };
    for (const auto& c : cases) {
        const GameRun r = Run(c.script, "--level 1");
        EXPECT_NE(r.exitCode, 0) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
    }
}

TEST_F(GameBinary, BadOptionsAreRefused) {
    for (const char* opts :
         {"--level 0", "--level 721", "--seed minus", "--frobnicate", "--window 480", "--window 10x10",
          "--window 480x", "--window -480x800", "--window 480x800x2", "--window 99999x800"}) {
        const GameRun r = Run("frames 1\n", opts);
        EXPECT_EQ(r.exitCode, 2) << opts;
    }
}

TEST_F(GameBinary, LevelFilePlaysAnyFileAsTheGivenLevel) {
    const auto level = dir_ / "mine.txt";
    std::string text;
    for (int row = 0; row < 9; ++row)
        text += std::string(row == 0 ? "0\t1\t1\t1\t1\t1\t0" : "1\t1\t1\t1\t1\t1\t1") + "\n";
    std::ofstream(level) << text;
    const GameRun r = Run("frames 100\ndump\n", "--level-file " + level.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u) << r.out.substr(0, 300);
    const nlohmann::json& d = r.dumps[0];
    EXPECT_EQ(d["level"], 1);
    EXPECT_FALSE(Holds(d["cells"], nlohmann::json::array({0, 8, 1, 0}))) << "(0, 8) is a hole in this file";
    EXPECT_TRUE(Holds(d["cells"], nlohmann::json::array({1, 8, 1, 0})));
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
    const GameRun r = Run(script, "--seed 4 --level 4 --level-file " + level.string());
    ASSERT_EQ(r.exitCode, 0) << Err();
    ASSERT_EQ(r.dumps.size(), 2u) << r.out.substr(0, 300);
    const nlohmann::json &tapped = r.dumps[0], &swapped = r.dumps[1];
    EXPECT_EQ(tapped["selected"], nlohmann::json::array({2, 0})) << tapped.dump().substr(0, 300);
    EXPECT_EQ(tapped["selector"], true) << "the frame shows after a tap";
    EXPECT_TRUE(Holds(tapped["jewels"], nlohmann::json::array({0, 0, 4, 0})));
    EXPECT_FALSE(Holds(swapped["jewels"], nlohmann::json::array({0, 0, 4, 0})))
        << "4 4 4 was made and removed";
    EXPECT_EQ(swapped["selector"], false);
}

// Keys from a script: the cursor shows on the first, then walks; `dump` tells where it is,
// and null while the mouse has the board.
TEST_F(GameBinary, ScriptedKeysMoveTheCursorAndTheDumpShowsIt) {
    const std::string script =
        "frames 120\ndump\nkey right\nframes 1\nkey right\nkey up\nframes 2\ndump\n"
        "press-cell 0 0\nrelease-cell 0 0\nframes 2\ndump\n";
    const GameRun r = Run(script, "--seed 4 --level 4");
    ASSERT_EQ(r.exitCode, 0) << Err();
    ASSERT_EQ(r.dumps.size(), 3u) << r.out.substr(0, 300);
    EXPECT_TRUE(r.dumps[0]["cursor"].is_null()) << "no key pressed yet";
    EXPECT_EQ(r.dumps[1]["cursor"], nlohmann::json::array({4, 5}));
    EXPECT_TRUE(r.dumps[2]["cursor"].is_null()) << "a tap hides the cursor";
}

// The pad from a script: a press shows the cursor, A selects the jewel under it, Start pauses.
TEST_F(GameBinary, ScriptedPadButtonsSelectAndPause) {
    const GameRun r =
        Run("frames 120\npad left\nframes 1\npad a\nframes 2\ndump\npad start\nframes 1\ndump\n",
            "--seed 4 --level 4");
    ASSERT_EQ(r.exitCode, 0) << Err();
    ASSERT_EQ(r.dumps.size(), 2u) << r.out.substr(0, 300);
    EXPECT_EQ(r.dumps[0]["cursor"], nlohmann::json::array({3, 4}));
    EXPECT_EQ(r.dumps[0]["selected"], nlohmann::json::array({3, 4}));
    EXPECT_EQ(r.dumps[1]["state"], 1) << "paused";
}

// The game's log lines go to the log file in its data directory, not to the terminal;
// --verbose prints them as well; a data directory that cannot hold the file leaves them on
// the terminal, and the game plays on.
TEST_F(GameBinary, TheLogGoesToItsFileInTheDataDirectory) {
    const GameRun quiet = Run("frames 10\ndump\n", "--seed 5 --level 1", "quiet");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    const std::string file = testsupport::detail::ReadFile(dir_ / "quiet" / "tormalin.log");
    EXPECT_NE(file.find("Random seed: 5"), std::string::npos) << file;
    EXPECT_EQ(quiet.err.find("Random seed"), std::string::npos) << quiet.err;
    ASSERT_EQ(quiet.dumps.size(), 1u);
    EXPECT_NE(quiet.dumps[0]["log"].dump().find("Random seed: 5"), std::string::npos)
        << "the dump still reports the lines";

    const GameRun loud = Run("frames 10\n", "--seed 6 --level 1 --verbose", "loud");
    EXPECT_NE(loud.err.find("Random seed: 6"), std::string::npos) << loud.err;
    EXPECT_NE(testsupport::detail::ReadFile(dir_ / "loud" / "tormalin.log").find("Random seed: 6"),
              std::string::npos);

    // The log file's place is taken by a folder: the lines stay on the terminal.
    std::filesystem::create_directories(dir_ / "blocked" / "tormalin.log");
    const GameRun blocked = Run("frames 100\ndump\n", "--seed 7 --level 1", "blocked");
    EXPECT_EQ(blocked.exitCode, 0) << blocked.err;
    EXPECT_NE(blocked.err.find("Log file"), std::string::npos) << blocked.err;
    EXPECT_NE(blocked.err.find("Random seed: 7"), std::string::npos) << blocked.err;
    ASSERT_EQ(blocked.dumps.size(), 1u);
    EXPECT_EQ(blocked.dumps[0]["scene"], "PlayScene");
}

TEST_F(GameBinary, TheSameSeedAndScriptGiveTheSameGame) {
    // Each run starts from its own empty settings, as a first run of the game.
    const std::string script = "frames 120\ndump\nswap 2 2 2 3\nframes 120\ndump\n";
    const GameRun a = Run(script, "--seed 11 --level 4", "a");
    const GameRun b = Run(script, "--seed 11 --level 4", "b");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(a.dumps.size(), 2u);
    EXPECT_EQ(a.out, b.out);
    const GameRun c = Run(script, "--seed 12 --level 4", "c");
    EXPECT_NE(a.dumps[0]["jewels"], c.dumps[0]["jewels"]) << "another seed deals another board";
}

}  // namespace
