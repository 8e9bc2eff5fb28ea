// The move search, the idle hint, dead boards and boards that can never hold a move.
#include "match_fixture.h"

namespace matchtest {
namespace {

class Moves : public MatchTest {};

const Rows kDead(9, ". . . . . . .");  // the filler pattern holds no move

Rows WithMove() {
    Rows r = kDead;
    r[8] = "4 4 5 . . . .";
    r[7] = ". . 4 . . . .";
    return r;
}

TEST_F(Moves, SearchFindsTheFirstPairInScanOrder) {
    Play(FullBoard());
    Place(WithMove());
    ASSERT_TRUE(Supporter::sp->isNoMoreMove());
    // (2,0)'s 5 has no move of its own; (2,1)'s 4 moving down is found next.
    EXPECT_EQ(Supporter::sp->AvaiableMove[0], engine::Vector2(2, 1));
    EXPECT_EQ(Supporter::sp->AvaiableMove[1], engine::Vector2(2, 0));
    Place(kDead);
    EXPECT_FALSE(Supporter::sp->isNoMoreMove());
    EXPECT_TRUE(Supporter::sp->isNomove);
}

TEST_F(Moves, ColourJewelWithAFreeNeighbourIsAlwaysAMove) {
    Play(FullBoard());
    Rows r = kDead;
    r[4] = ". . . 8 . . .";
    Place(r);
    EXPECT_TRUE(Supporter::sp->isNoMoreMove());
}

TEST_F(Moves, AMoveOnlyThroughAnIcedJewelCountsAsDead) {
    Rows cells = FullBoard();
    cells[7] = "1 1 15 1 1 1 1";  // ice at (2,1)
    Play(cells);
    Place(WithMove());
    EXPECT_FALSE(Supporter::sp->isNoMoreMove());
}

TEST_F(Moves, HintAfterThreeSecondsThenEveryFive) {
    Play(FullBoard());
    Place(WithMove());
    Supporter::sp->SP_DELAY = 3.0f;
    Seconds(2.9f);
    EXPECT_EQ(ClipOf(2, 0), "");
    EXPECT_EQ(ClipOf(2, 1), "");
    Seconds(0.2f);
    EXPECT_EQ(ClipOf(2, 0), "Suggesttion");
    EXPECT_EQ(ClipOf(2, 1), "Suggesttion");
    // A press hides it without restarting the countdown.
    engine::Input::Push({engine::InputEvent::Type::PointerDown, Screen(6, 8)});
    Step(1);
    EXPECT_EQ(ClipOf(2, 0), "");
    engine::Input::Push({engine::InputEvent::Type::PointerUp, Screen(6, 8)});
    Seconds(4.8f);
    EXPECT_EQ(ClipOf(2, 0), "");
    Seconds(0.2f);
    EXPECT_EQ(ClipOf(2, 0), "Suggesttion");
}

TEST_F(Moves, PauseFreezesTheHintCountdown) {
    Play(FullBoard());
    Place(WithMove());
    Supporter::sp->SP_DELAY = 3.0f;
    GC().GameState = 1;
    Seconds(4.0f);
    EXPECT_FLOAT_EQ(Supporter::sp->SP_DELAY, 3.0f);
}

TEST_F(Moves, DeadBoardInArcadeIsReDealtAroundTheStar) {
    Play(FullBoard());
    Rows r = kDead;
    r[4] = ". . . 99 . . .";
    r[8] = "- . . . . . .";
    Place(r);
    JewelObj* star = At(3, 4);
    JewelObj* old = At(5, 5);
    GC().dropjewel();
    Seconds(0.6f);  // refill
    Seconds(0.5f);  // its move check
    EXPECT_TRUE(Timer::timer->Nomove->activeSelf());
    EXPECT_TRUE(GC().Block.Overlay()->activeSelf());
    EXPECT_EQ(ClipOf(5, 5), "Disable");
    Seconds(0.75f);
    EXPECT_EQ(At(3, 4), star) << "the star keeps its cell";
    EXPECT_NE(At(5, 5), old);
    EXPECT_TRUE(Supporter::sp->isNoMoreMove());
    Seconds(0.8f);
    EXPECT_FALSE(Timer::timer->Nomove->activeSelf());
    EXPECT_FALSE(GC().Block.Overlay()->activeSelf());
    EXPECT_EQ(GC().GameState, 0);
}

TEST_F(Moves, DeadBoardInClassicLosesTheLevel) {
    Play(FullBoard(), false);
    Rows r = kDead;
    r[8] = "- . . . . . .";
    Place(r);
    GC().dropjewel();
    Seconds(0.6f);
    EXPECT_EQ(GC().GameState, 0);
    Seconds(0.5f);
    EXPECT_EQ(GC().GameState, 3);
    EXPECT_TRUE(GC().Block.Overlay()->activeSelf());
}

// Two cells can never hold a move whatever is dealt: the level is refused with a message that
// says so, instead of a "No more moves" flash and a trip back to the map.
Rows TwoCells() {
    Rows cells(9, "0 0 0 0 0 0 0");
    cells[8] = "1 1 0 0 0 0 0";
    return cells;
}

// Enough cells for a move, but every one iced: the search never moves an iced jewel, so no
// deal ever has a move and the level ends in a defined way instead of hanging.
Rows IcedRow() {
    Rows cells(9, "0 0 0 0 0 0 0");
    cells[8] = "15 15 15 15 0 0 0";
    return cells;
}

TEST_F(Moves, LayoutThatCanNeverHoldAMoveIsRefusedWithItsReason) {
    for (bool arcade : {true, false}) {
        engine::Settings().SetString("DATA", "");
        Play(TwoCells(), arcade);
        ASSERT_NE(GribManager::cell, nullptr);
        EXPECT_NE(GribManager::cell->LoadError.find("can never hold a move"), std::string::npos)
            << GribManager::cell->LoadError;
        engine::GameObject* panel = engine::TheEngine().scene().Find("ErrorCanvas/LevelError");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(Timer::timer->Nomove->activeSelf());
        EXPECT_EQ(GC().GameState, 3) << "play never began";
        EXPECT_TRUE(GC().Block.Blocked());
        EXPECT_EQ(engine::TheEngine().SceneName(), "PlayScene") << "the player reads the message first";
        EXPECT_EQ(engine::Settings().GetString("DATA", ""), "") << "nothing stored changed";
    }
}

TEST_F(Moves, UnplayableArcadeLevelTellsThePlayerAndReturnsToTheMap) {
    engine::Settings().SetString("DATA", "");
    Play(IcedRow());
    EXPECT_EQ(engine::TheEngine().SceneName(), "PlayScene");
    EXPECT_TRUE(Timer::timer->Nomove->activeSelf());
    EXPECT_NE(GC().GameState, 0) << "play never began";
    Seconds(2.1f);
    EXPECT_EQ(engine::TheEngine().SceneName(), "MapScene");
    EXPECT_EQ(engine::Settings().GetString("DATA", ""), "") << "nothing stored changed";
}

TEST_F(Moves, UnplayableClassicLevelIsLost) {
    Play(IcedRow(), false);
    EXPECT_EQ(GC().GameState, 3);
    EXPECT_TRUE(GC().Block.Overlay()->activeSelf());
}

}  // namespace
}  // namespace matchtest
