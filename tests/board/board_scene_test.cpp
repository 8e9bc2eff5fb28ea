// Building a level's board in the headless play scene: cells, the layered-cell counter, the
// frame around holes and edges, crash-effect objects, and a broken level file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "rules/timer.h"
#include "shell/scenes/scenes.h"

using namespace engine;

namespace {

using Piece = std::tuple<bool, int, int, int>;  // corner?, index, anchor x, anchor y

// Writes a level to a temporary file, puts it in place of the built-in map and loads the real play
// scene without a screen. The board, counters and timer are reached through static members, so the
// engine is reset both before and after each test to keep one from seeing another's state.
class BoardScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        Log::SetQuiet(true);
        // A fixed seed makes the random choices of a board repeat from run to run.
        Random::Seed(3);
        // Each test gets its own store, which the broken-level test depends on when it expects
        // exactly one key.
        InstallSettings(std::make_unique<SettingsStore>(":memory:"));
        TheEngine().RegisterScene("PlayScene", scenes::BuildPlayScene);
        TheEngine().RegisterScene("HomeScene", [](Scene&) {});
        // The process id keeps test processes running side by side from writing to the same level
        // files.
        dir_ = std::filesystem::temp_directory_path() / ("tormalin-board-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The overrides point to files in dir_, so they are dropped before the directory is
        // deleted.
        Resources::ClearOverrides();
        ResetEngine();
        Log::SetQuiet(false);
        std::filesystem::remove_all(dir_);
    }
    // Plays `rows` (top row first, '.' a hole, a digit a code) as level `level`.
    void Build(const std::vector<std::string>& rows, int level = 4, const std::string& tail = "") {
        // One character becomes one code, separated by tabs, so two-digit codes have to go through
        // BuildText. The last row gets no line break; a tail must therefore bring its own, as in
        // "\n40\n90\n2".
        std::string text;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                if (c) text += '\t';
                text += rows[r][c] == '.' ? '0' : rows[r][c];
            }
            if (r + 1 < rows.size()) text += '\n';
        }
        BuildText(text + tail, level);
    }
    void BuildText(const std::string& text, int level) {
        const auto file = dir_ / ("level" + std::to_string(level));
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before the scene reads it.
        std::ofstream(file) << text;
        Resources::Override("Maps/" + std::to_string(level), file.string());
        auto record = std::make_shared<Player>();
        record->Level = level;
        record->Name = std::to_string(level);
        // The level has to be chosen before the scene is loaded, as the board is built from that
        // choice.
        PLayerInfo::ChooseArcade(record);
        TheEngine().LoadSceneNow("PlayScene");
        // Ten frames, about 0.17 seconds of game time, pass before a test looks at the board.
        for (int i = 0; i < 10; ++i) TheEngine().Frame(1.0f / 60);
    }
    // Copies the frame pieces into tuples, which can be compared as a whole in Has and taken apart
    // in Count.
    [[nodiscard]] std::vector<Piece> Pieces() const {
        std::vector<Piece> out;
        for (auto& p : GribManager::cell->FramePieces) out.emplace_back(p.corner, p.index, p.x, p.y);
        return out;
    }
    [[nodiscard]] int Count(bool corner, int index) const {
        auto ps = Pieces();
        return static_cast<int>(std::count_if(ps.begin(), ps.end(), [&](const Piece& p) {
            return std::get<0>(p) == corner && std::get<1>(p) == index;
        }));
    }
    [[nodiscard]] bool Has(const Piece& p) const {
        auto ps = Pieces();
        return std::find(ps.begin(), ps.end(), p) != ps.end();
    }
    std::filesystem::path dir_;
};

// Nine rows of seven plain cells. Rows are written from the top while board y counts from the
// bottom, so cell (x, y) is rows[8 - y][x].
const std::vector<std::string> kFull(9, "1111111");

TEST_F(BoardScene, FullBoardHasBordersAllRoundAndFourOuterCorners) {
    Build(kFull);
    // Border indices are 0 bottom, 1 top, 2 left and 3 right, which gives 7 + 7 + 9 + 9 pieces;
    // the four outer corners bring the total to 36.
    EXPECT_EQ(Count(false, 0), 7);
    EXPECT_EQ(Count(false, 1), 7);
    EXPECT_EQ(Count(false, 2), 9);
    EXPECT_EQ(Count(false, 3), 9);
    // Outer corners run 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    EXPECT_TRUE(Has({true, 0, 0, 8}));
    EXPECT_TRUE(Has({true, 1, 6, 8}));
    EXPECT_TRUE(Has({true, 2, 0, 0}));
    EXPECT_TRUE(Has({true, 3, 6, 0}));
    for (int i = 4; i < 8; ++i) EXPECT_EQ(Count(true, i), 0);
    EXPECT_EQ(Pieces().size(), 36u);
}

TEST_F(BoardScene, AHoleInTheMiddleGetsFourInnerCornersAndItsNeighboursOneBorderEach) {
    auto rows = kFull;
    rows[8 - 4][3] = '.';  // hole at (3, 4)
    Build(rows);
    // An inner corner is anchored to the lower left of the four cells that meet at that point. For
    // the hole at (3, 4) these are (2, 3), (2, 4), (3, 3) and (3, 4), the last being the hole
    // itself.
    EXPECT_TRUE(Has({true, 6, 2, 3}));
    EXPECT_TRUE(Has({true, 4, 2, 4}));
    EXPECT_TRUE(Has({true, 7, 3, 3}));
    EXPECT_TRUE(Has({true, 5, 3, 4}));
    EXPECT_TRUE(Has({false, 3, 2, 4}));  // right border of the left neighbour
    EXPECT_TRUE(Has({false, 2, 4, 4}));
    EXPECT_TRUE(Has({false, 0, 3, 5}));
    EXPECT_TRUE(Has({false, 1, 3, 3}));
    // The hole lies away from the rim, so the 36 pieces stay and four borders and four inner
    // corners are added.
    EXPECT_EQ(Pieces().size(), 36u + 8u);
}

TEST_F(BoardScene, AHoleInTheTopLeftCornerGivesOuterCornersToBothNeighbours) {
    auto rows = kFull;
    rows[0][0] = '.';
    Build(rows);
    // With (0, 8) gone, (1, 8) has an open left and top side, and so has (0, 7); both become
    // top-left corners of the board.
    EXPECT_TRUE(Has({false, 2, 1, 8}));
    EXPECT_TRUE(Has({false, 1, 1, 8}));
    EXPECT_TRUE(Has({true, 0, 1, 8}));
    EXPECT_TRUE(Has({false, 2, 0, 7}));
    EXPECT_TRUE(Has({false, 1, 0, 7}));
    EXPECT_TRUE(Has({true, 0, 0, 7}));
    // The hole's lower right is its one corner surrounded by cells, so it alone gets an inner
    // piece.
    EXPECT_TRUE(Has({true, 7, 0, 7}));
    EXPECT_EQ(Count(true, 4) + Count(true, 5) + Count(true, 6), 0);
}

TEST_F(BoardScene, CellsTouchingAtACornerMeetWithInnerCornersOnly) {
    std::vector<std::string> rows(9, ".......");
    // Cells (2, 2) and (3, 3) share a single point, with holes at (3, 2) and (2, 3) on the other
    // diagonal.
    rows[8 - 2][2] = '1';
    rows[8 - 3][3] = '1';
    // A column far from them, so that the level can hold a move and is played.
    for (int r = 0; r < 4; ++r) rows[r][6] = '1';
    Build(rows);
    // Stops here if the level was refused, since the missing pieces checked below would then prove
    // nothing.
    ASSERT_EQ(GribManager::cell->LoadError, "");
    EXPECT_TRUE(Has({true, 4, 2, 2}));   // hole (3, 2)
    EXPECT_TRUE(Has({true, 7, 2, 2}));   // hole (2, 3)
    EXPECT_FALSE(Has({true, 1, 2, 2}));  // no outer top-right corner on (2, 2)
    EXPECT_FALSE(Has({true, 2, 3, 3}));  // no outer bottom-left corner on (3, 3)
    // The corners turned away from the shared point are still ordinary outer ones.
    EXPECT_TRUE(Has({true, 0, 2, 2}));
    EXPECT_TRUE(Has({true, 3, 3, 3}));
}

TEST_F(BoardScene, CellsAreMadeFromTheirCodesAndHolesStillGetCrashEffects) {
    std::vector<std::string> rows = kFull;
    rows[0] = ".2214.5";  // top row: hole, 2, 2, 1, 4, hole, 5
    Build(rows);
    GribManager* gm = GribManager::cell;
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->GribCell[0][8]);
    EXPECT_FALSE(gm->GribCellObj[0][8]);
    ASSERT_TRUE(gm->GribCellObj[1][8]);
    EXPECT_EQ(gm->GribCellObj[1][8]->cell.CellType, 2);
    EXPECT_EQ(gm->GribCellObj[4][8]->cell.CellEffect, 0);
    EXPECT_EQ(gm->GribCellObj[6][8]->cell.CellType, 5);
    // The two 2s, the 4 and the 5 count; plain cells of code 1 and holes do not.
    EXPECT_EQ(GameController::CellNotEmpty, 4);
    // All 63 positions are checked, the two holes in the top row included.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            EXPECT_TRUE(EffectSpawner::effect->JewelCrashArray[x][y]) << x << "," << y;
    // The first child of a cell shows its overlay only when it has an effect.
    EXPECT_FALSE(gm->GribCell[1][8]->Child(0)->activeSelf());
}

TEST_F(BoardScene, TwoDigitCodesSetTypeAndEffect) {
    // The first digit is the type and the second the effect: 25 is type 2 with effect 5, and 20 is
    // type 2 with none. The text is written out because Build takes one character per code.
    BuildText(
        "20\t14\t25\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1"
        "\t1\t1\n"
        "1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t2",
        4);
    GribManager* gm = GribManager::cell;
    EXPECT_EQ(gm->GribCellObj[0][8]->cell.CellType, 2);
    EXPECT_EQ(gm->GribCellObj[1][8]->cell.CellEffect, 4);
    EXPECT_EQ(gm->GribCellObj[2][8]->cell.CellType, 2);
    EXPECT_EQ(gm->GribCellObj[2][8]->cell.CellEffect, 5);
    EXPECT_TRUE(gm->GribCell[1][8]->Child(0)->activeSelf());
    // 20, 25 and the 2 in the corner; the plain locked cell 14 has no layer to peel.
    EXPECT_EQ(GameController::CellNotEmpty, 3);
}

TEST_F(BoardScene, ALayeredCellNeedsOneRemovalPerLayerAndOnlyTheLastLowersTheCounter) {
    std::vector<std::string> rows = kFull;
    // The last row is y = 0, so the cell of type 3 is at (0, 0).
    rows[8][0] = '3';
    Build(rows);
    CellObj* c = GribManager::cell->GribCellObj[0][0].get();
    ASSERT_EQ(GameController::CellNotEmpty, 1);
    // Type 3 takes two removals to become plain: 3 to 2 leaves the counter at 1, then 2 to 1
    // lowers it to 0 and sets isShowStar.
    c->CelltypeProcess();
    EXPECT_EQ(c->cell.CellType, 2);
    EXPECT_EQ(GameController::CellNotEmpty, 1);
    EXPECT_FALSE(GameController::isShowStar);
    c->CelltypeProcess();
    EXPECT_EQ(GameController::CellNotEmpty, 0);
    EXPECT_TRUE(GameController::isShowStar);
    // A further call on a plain cell must change nothing; in particular the counter may not drop
    // below 0.
    c->CelltypeProcess();
    EXPECT_EQ(c->cell.CellType, 1);
    EXPECT_EQ(GameController::CellNotEmpty, 0);
}

TEST_F(BoardScene, BossLevelPassesItsParametersAndOrdinaryLevelsGet270Seconds) {
    // The second line of the tail is the time and the third the boss number.
    Build(kFull, 3, "\n40\n90\n2");
    EXPECT_TRUE(GameController::action->isBossLevel);
    EXPECT_EQ(GameController::action->bossNumber, 2);
    EXPECT_EQ(Timer::GameTime, 90);
    // The same tail under another level number is ignored. Loading it after the boss level also
    // shows that the static time and the boss flag are set afresh.
    Build(kFull, 4, "\n40\n90\n2");
    EXPECT_FALSE(GameController::action->isBossLevel);
    EXPECT_EQ(Timer::GameTime, 270);
}

TEST_F(BoardScene, ABrokenLevelIsToldAndLeavesStoredSettingsAlone) {
    // Stored before the load, so the checks below can tell whether the failed level changed,
    // removed or added a setting.
    Settings().SetString("DATA", "kept");
    BuildText("1\t1\tbroken", 4);
    GameObject* panel = TheEngine().scene().Find("ErrorCanvas/LevelError");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    // Named as the file given in its place, with the line and the token.
    EXPECT_EQ(
        GribManager::cell->LoadError.find("Level file " + (dir_ / "level4").string() + ", line 1: token 2"),
        0u)
        << GribManager::cell->LoadError;
    EXPECT_EQ(Settings().GetString("DATA"), "kept");
    EXPECT_EQ(Settings().All().size(), 1u);
    // Its OK control goes back to a safe screen.
    TheEngine().scene().Find("ErrorCanvas/LevelError/LevelErrorOK")->GetComponent<Button>()->Click();
    // The scene name is read after one more frame, which gives the change started by the click
    // time to take effect.
    TheEngine().Frame(1.0f / 60);
    EXPECT_EQ(TheEngine().SceneName(), "HomeScene");
}

// A file given in place of a level that cannot be read is named as the player gave it.
TEST_F(BoardScene, AMissingGivenFileIsNamedAsGiven) {
    // This file is never created. The steps of BuildText are repeated here because calling it
    // would write the file.
    const std::string given = (dir_ / "no-such-level.txt").string();
    Resources::Override("Maps/4", given);
    auto record = std::make_shared<Player>();
    record->Level = 4;
    record->Name = "4";
    PLayerInfo::ChooseArcade(record);
    TheEngine().LoadSceneNow("PlayScene");
    TheEngine().Frame(1.0f / 60);
    // The whole message is compared, so the path must appear exactly as given and not as the map
    // name it replaces.
    EXPECT_EQ(GribManager::cell->LoadError, "Level file " + given + " is missing or cannot be read");
    GameObject* panel = TheEngine().scene().Find("ErrorCanvas/LevelError");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
