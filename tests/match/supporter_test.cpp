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

// The star beside the colour jewel is a swap the swap refuses, so it is no move: with nothing
// else beside the colour jewel the board is dead, and no hint points at that pair.
TEST_F(Moves, StarBesideTheColourJewelIsNoMove) {
    Play(FullBoard());
    Rows r = kDead;
    r[7] = "- . . . . . .";
    r[8] = "8 99 . . . . .";
    Place(r);
    EXPECT_FALSE(Supporter::sp->isNoMoreMove());
    EXPECT_FALSE(Supporter::sp->AvaiableObj[0]);
}

// The first neighbour of the 4 at (2,0) is an empty cell; the move into its right-hand
// neighbour, (4,0) (5,0) being 4 4, is still found.
TEST_F(Moves, AnEmptyNeighbourDoesNotHideTheJewelsOtherMoves) {
    Play(FullBoard());
    Rows r = kDead;
    r[5] = ". . 4 . . . .";
    r[6] = ". . 4 . . . .";
    r[7] = ". . - . . . .";
    r[8] = ". . 4 . 4 4 .";
    Place(r);
    ASSERT_TRUE(Supporter::sp->isNoMoreMove());
    EXPECT_EQ(Supporter::sp->AvaiableMove[0], engine::Vector2(2, 0));
    EXPECT_EQ(Supporter::sp->AvaiableMove[1], engine::Vector2(3, 0));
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

bool AnyHintPlaying() {
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (JewelObj* j = JewelSpawner::spawn->JewelGribScript[x][y].get()) {
                auto* a = j->gameObject()->Child(0)->GetComponent<engine::Animation>();
                if (a->IsPlaying("Suggesttion")) return true;
            }
    return false;
}

TEST_F(Moves, FirstHintComesThreeSecondsAfterPlayBeginsNotAfterTheStartUp) {
    Play(FullBoard());  // 100 frames: the 1.5 s start-up and a little play
    Seconds(2.7f);
    EXPECT_FALSE(AnyHintPlaying()) << "the start-up was counted as play";
    Seconds(0.25f);
    ASSERT_TRUE(AnyHintPlaying());
    EXPECT_EQ(ClipOf(static_cast<int>(Supporter::sp->AvaiableMove[0].x),
                     static_cast<int>(Supporter::sp->AvaiableMove[0].y)),
              "Suggesttion");
}

// The hint wobbles the picture (turned up to 14 degrees, grown up to 1.12); wherever it is
// stopped, by a press or by another clip taking over, the jewel goes back to its exact look.
struct HintStop {
    const char* name;
    float after;  // seconds of wobble before the stop
    bool byPress;
};

void PrintTo(const HintStop& h, std::ostream* os) {
    *os << h.name;
}

class HintStops : public Moves, public ::testing::WithParamInterface<HintStop> {};

TEST_P(HintStops, LeaveTheJewelsAtTheirExactSizeAndAngle) {
    Play(FullBoard());
    Place(WithMove());
    Supporter::sp->SP_DELAY = 0.01f;
    Step(2);
    ASSERT_EQ(ClipOf(2, 0), "Suggesttion");
    Seconds(GetParam().after);
    if (GetParam().byPress) {
        engine::Input::Push({engine::InputEvent::Type::PointerDown, Screen(6, 8)});
        Step(1);
        engine::Input::Push({engine::InputEvent::Type::PointerUp, Screen(6, 8)});
    } else {
        At(2, 0)->Bounce();
        At(2, 1)->Bounce();
    }
    Seconds(0.3f);  // any clip that took over has ended
    for (JewelObj* j : {At(2, 0), At(2, 1)}) {
        const engine::GameObject* picture = j->gameObject()->Child(0);
        EXPECT_FLOAT_EQ(picture->localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(picture->localScale.y, 1.0f);
        EXPECT_FLOAT_EQ(picture->localRotation, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, HintStops,
                         ::testing::Values(HintStop{"PressWhileTurned", 0.15f, true},
                                           HintStop{"PressWhileGrown", 0.3f, true},
                                           HintStop{"PressWhileTurnedBack", 0.45f, true},
                                           HintStop{"LandingWhileTurned", 0.15f, false},
                                           HintStop{"LandingWhileGrown", 0.3f, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(Moves, PauseFreezesTheHintCountdown) {
    Play(FullBoard());
    Place(WithMove());
    Supporter::sp->SP_DELAY = 3.0f;
    GC().GameState = GameStates::PAUSE;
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

// The refill drops column 0 by one cell and lands 4 4 4 there; while that line is being taken
// and its own refill is pending, the board holds no move. Once the second refill has brought
// the 5 down beside (1,0)'s 5, moving (2,1)'s 5 down is a move: the board was never dead.
TEST_F(Moves, DeadEndCheckWaitsForTheBoardToSettleBeforeJudging) {
    Play(FullBoard());
    Rows r = kDead;
    r[0] = ". 6 . . . . .";  // a kind no refill brings, so the new top jewel makes no move
    r[4] = "5 . . . . . .";
    r[5] = "4 . . . . . .";
    r[6] = "4 . . . . . .";
    r[7] = "4 . 5 . . . .";
    r[8] = "- 5 . . . . .";
    Place(r);
    JewelObj* untouched = At(5, 5);
    GC().dropjewel();
    for (int frame = 0; frame < 150; ++frame) {
        Step(1);
        ASSERT_FALSE(Timer::timer->Nomove->activeSelf()) << "re-dealt a board that was still settling, "
                                                         << frame << " frames after the first refill began";
    }
    EXPECT_EQ(At(5, 5), untouched) << "no re-deal";
    EXPECT_EQ(Kind(0, 0), 5);
    EXPECT_TRUE(Supporter::sp->isNoMoreMove()) << "(2,1) down at least";
}

TEST_F(Moves, ABoardLeftDeadByTheLastRefillOfAWonLevelIsNotReDealt) {
    Play(FullBoard());
    Rows r = kDead;
    r[8] = "- . . . . . .";
    Place(r);
    JewelObj* left = At(5, 5);
    GC().dropjewel();
    Timer::timer->Win();  // the refill still to come brings no new jewels
    Seconds(2.0f);
    EXPECT_FALSE(Timer::timer->Nomove->activeSelf());
    EXPECT_EQ(At(5, 5), left) << "the won board was re-dealt under the win screens";
    EXPECT_EQ(GC().GameState, 2);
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
