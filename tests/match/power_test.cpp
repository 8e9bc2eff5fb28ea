// Powers and their chains, obstacles cleared around removals, and the random help.
#include "match_fixture.h"
#include "platform/backend.h"
#include "platform/render_list.h"
#include "platform/sprite.h"

namespace matchtest {
namespace {

class Powers : public MatchTest {};

// Filler only, so no line forms and what disappears was taken by the power under test. In the rows
// that replace it, "4:1" is kind 4 with power 1: 1 is a bomb, 2 a row blast, 3 a column blast and
// 4 extra time. Kind 99 is the star.
const Rows kPlain(9, ". . . . . . .");

TEST_F(Powers, BombInACornerTakesItsThreeNeighboursButNotTheStar) {
    Play(FullBoard());
    Rows r = kPlain;
    r[8] = "4:1 . . . . . .";
    r[7] = "99 . . . . . .";
    Place(r);
    At(0, 0)->Destroy();
    // After 6 frames the neighbours are still there; the next wait makes 13 in all, about 0.22 s,
    // and by then the blast has taken them.
    Seconds(0.1f);
    EXPECT_NE(Kind(1, 0), -1);
    Seconds(0.12f);
    EXPECT_EQ(Kind(1, 0), -1);
    EXPECT_EQ(Kind(1, 1), -1);
    EXPECT_EQ(Kind(0, 1), 99);
    EXPECT_NE(Kind(2, 0), -1);
}

TEST_F(Powers, RowBlastKeepsTheStarAndTheIcedJewelWhichLosesItsIce) {
    Rows cells = FullBoard();
    cells[8] = "1 1 1 1 1 15 1";
    Play(cells);
    Rows r = kPlain;
    r[8] = "4:2 . 99 . . 5 .";
    r[7] = ". . . . 5 . 5";  // above the iced jewel's neighbours: it re-checks to nothing here
    Place(r);
    At(0, 0)->Destroy();
    // Thirteen frames: late enough for the blast to have cleared the row, early enough that
    // nothing has dropped into the emptied cells, which must still read -1.
    Seconds(0.22f);
    EXPECT_EQ(Kind(2, 0), 99);
    EXPECT_EQ(Kind(5, 0), 5) << "the iced jewel survives";
    EXPECT_EQ(CellAt(5, 0)->cell.CellEffect, 0);
    EXPECT_EQ(Kind(1, 0), -1);
    EXPECT_EQ(Kind(6, 0), -1);
    EXPECT_NE(Kind(0, 1), -1) << "a row blast stays in its row";
}

TEST_F(Powers, ChainedPowersFireTwoTenthsOfASecondApart) {
    Play(FullBoard());
    Rows r = kPlain;
    r[8] = "4:1 . . . . . .";
    r[7] = ". 4:3 . . . . .";
    Place(r);
    At(0, 0)->Destroy();
    Seconds(0.22f);
    EXPECT_EQ(Kind(1, 1), -1) << "the bomb took the column jewel";
    EXPECT_NE(Kind(1, 8), -1) << "whose own blast waits 0.2 s";
    // 25 frames have now passed since the first jewel went: one delay for the bomb and a second
    // for the column blast.
    Seconds(0.2f);
    EXPECT_EQ(Kind(1, 8), -1);
    EXPECT_EQ(Kind(1, 5), -1);
}

TEST_F(Powers, TimeJewelAddsTimeUpTo270) {
    Play(FullBoard());
    // Ten short of the cap, so a bonus of ten or more must end exactly at 270.
    Timer::GameTime = 260;
    Rows r = kPlain;
    r[8] = "4:4 . . . . . .";
    Place(r);
    At(0, 0)->Destroy();
    Seconds(0.5f);
    EXPECT_EQ(Timer::GameTime, 270);
}

TEST_F(Powers, RemovalBreaksSideLocksAndTheFreedJewelMatches) {
    Rows cells = FullBoard();
    cells[7] = "1 14 1 1 1 1 1";  // lock at (1,1)
    Play(cells);
    Rows r = kPlain;
    r[7] = "5 5 5 . . . .";  // the locked 5 blocks the line until freed
    r[8] = ". 4 . . . . .";
    Place(r);
    // No frame is stepped after this, so the lock breaking, the freed jewel's check and the
    // removal of the line all happen inside Destroy.
    At(1, 0)->Destroy();
    EXPECT_EQ(CellAt(1, 1)->cell.CellEffect, 0);
    EXPECT_FALSE(CellAt(1, 1)->gameObject()->Child(0)->activeSelf()) << "the lock picture is gone";
    EXPECT_EQ(Kind(0, 1), -1) << "the freed jewel re-checked and completed 5 5 5";
    EXPECT_EQ(Kind(2, 1), -1);
}

TEST_F(Powers, BlastsClearObstaclesOnTheirLine) {
    Rows cells = FullBoard();
    cells[0] = "1 1 1 14 1 1 1";  // lock at (3,8)
    Play(cells);
    Rows r = kPlain;
    r[8] = ". . . 4:3 . . .";
    Place(r);
    At(3, 0)->Destroy();
    Seconds(0.22f);
    EXPECT_EQ(CellAt(3, 8)->cell.CellEffect, 0);
    // The lock takes the hit in place of its jewel, while unlocked jewels on the way, such as the
    // one at (3, 4), go.
    EXPECT_NE(Kind(3, 8), -1);
    EXPECT_EQ(Kind(3, 4), -1);
}

TEST_F(Powers, RandomHelpBreaksAnObstacleInArcadeOnly) {
    Rows cells = FullBoard();
    cells[0] = "1 1 1 14 1 1 1";
    Play(cells);
    Place(kPlain);
    // The lock at (3, 8) is the only obstacle, so the random choice has one possible result
    // whatever the seed.
    GC().DestroyRandom();
    EXPECT_EQ(CellAt(3, 8)->cell.CellEffect, 0);
    EXPECT_TRUE(GC().drop->enabled);
}

TEST_F(Powers, RandomHelpTakesALayeredJewelWhenNoObstacleIsLeft) {
    Rows cells = FullBoard();
    cells[4] = "1 1 1 3 1 1 1";
    Play(cells);
    Place(kPlain);
    GC().DestroyRandom();
    EXPECT_EQ(Kind(3, 4), -1);
    // Code 3 starts as cell type 3, and removing the jewel peels one layer: 3 becomes 2.
    EXPECT_EQ(CellAt(3, 4)->cell.CellType, 2);
}

TEST_F(Powers, RandomHelpInClassicOnlyArmsTheRefill) {
    Rows cells = FullBoard();
    cells[0] = "1 1 1 14 1 1 1";
    Play(cells, false);
    Place(kPlain);
    GC().DestroyRandom();
    EXPECT_EQ(CellAt(3, 8)->cell.CellEffect, 4);
    EXPECT_TRUE(GC().drop->enabled);
}

TEST_F(Powers, AddBonusPowerGivesUpWhenNoJewelQualifies) {
    Play(FullBoard());
    Rows r(9, "4:1 5:1 4:1 5:1 4:1 5:1 4:1");
    Place(r);
    // No jewel is without a power, so the search must end on its own instead of looping for a
    // candidate.
    GC().AddBonusPower();
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_EQ(PowerAt(x, y), 1);
}

TEST_F(Powers, AddBonusPowerMarksOnePlainJewelWithARowOrColumnPower) {
    Play(FullBoard());
    Place(kPlain);
    GC().AddBonusPower();
    int marked = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (PowerAt(x, y) != 0) {
                ++marked;
                EXPECT_TRUE(PowerAt(x, y) == 2 || PowerAt(x, y) == 3);
                EXPECT_TRUE(At(x, y)->PowerMark()->activeSelf()) << "its mark shows";
            }
    EXPECT_EQ(marked, 1);
}

TEST_F(Powers, RowAndColumnMarksGoOnlyOnOrdinaryJewelsNeverOnTheStarOrTheColourJewel) {
    Play(FullBoard());
    // Every ordinary jewel already has a power; the star and a colour jewel are left.
    Rows r(9, "4:1 5:1 4:1 5:1 4:1 5:1 4:1");
    // The star has power 0 like a plain jewel, so a choice made by power alone would accept it;
    // its kind has to rule it out.
    r[4] = "4:1 5:1 4:1 99 4:1 5:1 4:1";
    r[6] = "4:1 8 4:1 5:1 4:1 5:1 4:1";
    Place(r);
    for (int i = 0; i < 40; ++i) GC().AddBonusPower();  // 40 x 62 random tries
    EXPECT_EQ(PowerAt(3, 4), 0) << "the star took a mark it could never fire";
    EXPECT_EQ(PowerAt(1, 2), GameController::Power::MAGIC);
    EXPECT_FALSE(At(3, 4)->PowerMark()->activeSelf());
}

// A fixture whose frames are drawn, so that what the player sees can be read off the draw list.
class DrawnPowers : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        backend_ = engine::MakeSdlBackend(true, 480, 800, "test");
        // Set after the base SetUp, which resets the engine. The engine gets a bare pointer; the
        // fixture owns the backend, which outlives the ResetEngine in TearDown.
        engine::TheEngine().SetBackend(backend_.get());
    }
    // Power marks drawn at a visible size.
    int MarksOnScreen() {
        const engine::DrawList list = engine::BuildDrawList(engine::TheEngine(), *backend_);
        int n = 0;
        for (const auto& item : list.items)
            for (int p = 1; p <= 4; ++p)
                if (item.sprite && item.sprite == engine::Sprites::Get("power/" + std::to_string(p)) &&
                    item.w > 1 && item.h > 1)
                    ++n;
        return n;
    }
    std::unique_ptr<engine::Backend> backend_;
};

TEST_F(DrawnPowers, MarksLeaveTheScreenWithTheirJewelsWhenTheLevelIsWon) {
    Play(FullBoard());
    Rows r = kPlain;
    r[0] = "4:1 . 5:2 . 4:3 . 5:4";
    r[6] = ". . . 99 . . .";
    Place(r);
    Step(1);
    ASSERT_EQ(MarksOnScreen(), 4) << "each power jewel shows its mark in play";
    Timer::timer->Win();
    Seconds(1.0f);  // the jewels have vanished
    EXPECT_EQ(MarksOnScreen(), 0);
}

}  // namespace
}  // namespace matchtest
