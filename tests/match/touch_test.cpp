// The finger on the board at awkward moments: taps shorter than a frame, a selection whose
// jewel leaves the board, a selected jewel that falls, and jewels held by locks and ice.
#include <cmath>
#include <functional>

#include "match_fixture.h"

namespace matchtest {
namespace {

using engine::InputEvent;

// Row 0: 4 4 5, row 1: . . 4 — moving (2,0)'s 5 up and (2,1)'s 4 down completes 4 4 4.
Rows Three() {
    Rows r(9, ". . . . . . .");
    r[7] = ". . 4 . . . .";
    r[8] = "4 4 5 . . . .";
    return r;
}

JewelObj* JewelAt(int x, int y) {
    return JewelSpawner::spawn->JewelGribScript[x][y].get();
}

// Where the jewel's object stands against the cell its record names.
bool StandsInItsCell(JewelObj* j) {
    const engine::Vector3 p = j->gameObject()->localPosition;
    return std::fabs(p.x - j->jewel.JewelPosition.x) < 1e-3f &&
           std::fabs(p.y - j->jewel.JewelPosition.y) < 1e-3f;
}

class Touch : public MatchTest {
  protected:
    // A press and its release in the same frame, as a touchpad's tap-to-click sends them.
    void QuickTap(int x, int y) {
        engine::Input::Push({InputEvent::Type::PointerDown, Screen(x, y)});
        engine::Input::Push({InputEvent::Type::PointerUp, Screen(x, y)});
    }
    void TapAndWait(int x, int y) {
        QuickTap(x, y);
        Step(3);
    }
    static bool FrameShown() { return GC().Selector && GC().Selector->activeSelf(); }
    static JewelObj* Selection() { return GC().Pointer ? GC().Pointer->GetComponent<JewelObj>() : nullptr; }
};

TEST_F(Touch, QuickTapShowsTheFrameAndASecondQuickTapOnANeighbourSwaps) {
    Play(FullBoard());
    Place(Three());
    QuickTap(2, 0);
    Step(1);
    EXPECT_EQ(Selection(), At(2, 0));
    Step(1);
    EXPECT_TRUE(FrameShown()) << "the frame shows on the frame after the press";
    Step(2);
    EXPECT_TRUE(FrameShown()) << "and stays after the release";
    QuickTap(2, 1);
    Step(3);
    EXPECT_EQ(Kind(0, 0), -1) << "the line 4 4 4 was made and removed";
    EXPECT_FALSE(FrameShown());
}

// A selection leaves the board with its jewel, whatever takes the jewel away.
struct Removal {
    const char* name;
    std::function<void(int x, int y)> take;
};

void PrintTo(const Removal& r, std::ostream* os) {
    *os << r.name;
}

class SelectionLife : public Touch, public ::testing::WithParamInterface<Removal> {};

TEST_P(SelectionLife, EndsTheMomentItsJewelLeavesTheGrid) {
    Play(FullBoard());
    Place(Three());
    TapAndWait(4, 4);
    ASSERT_EQ(Selection(), At(4, 4));
    ASSERT_TRUE(FrameShown());
    GetParam().take(4, 4);
    // No frame stepped: the jewel's object still exists while its removal plays.
    EXPECT_EQ(GC().Pointer.get(), nullptr);
    EXPECT_FALSE(FrameShown());
    Step(1);
    EXPECT_FALSE(FrameShown());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SelectionLife,
    ::testing::Values(Removal{"removed_in_a_line", [](int x, int y) { JewelAt(x, y)->Destroy(); }},
                      Removal{"caught_in_a_blast",
                              [](int x, int y) { GameController::action->PBoom(x + 1, y); }},
                      Removal{"regrouped_into_a_power",
                              [](int x, int y) {
                                  JewelAt(x, y)->ReGroup({3, 3});
                              }},
                      Removal{"replaced_by_a_power_jewel",
                              [](int x, int y) {
                                  JewelSpawner::spawn->SpawnJewelPower(0, GameController::Power::BOOM,
                                                                       engine::Vector3(x, y, 0));
                              }},
                      Removal{"replaced_by_the_star",
                              [](int x, int y) { JewelSpawner::spawn->SpawnStar(engine::Vector2(x, y)); }},
                      Removal{"re_dealt", [](int, int) { JewelSpawner::spawn->RemakeGrib(); }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Three jewels under a selected 4 are removed; the 4 falls from row 3 to row 0 beside 4 4.
Rows FallingIntoALine() {
    Rows r(9, ". . . . . . .");
    r[5] = ". . 4 . . . .";
    r[8] = ". . 5 . 4 4 .";
    return r;
}

void RemoveUnderTheSelection() {
    for (int y = 0; y < 3; ++y) JewelAt(2, y)->Destroy();
    GameController::action->dropjewel();
}

TEST_F(Touch, TheFrameFollowsASelectedJewelThatFalls) {
    Play(FullBoard());
    Place(FallingIntoALine());
    TapAndWait(2, 3);
    JewelObj* selected = At(2, 3);
    ASSERT_EQ(Selection(), selected);
    RemoveUnderTheSelection();
    bool sawItFall = false;
    for (int f = 0; f < 120; ++f) {
        Step(1);
        sawItFall = sawItFall || !StandsInItsCell(selected);
        const engine::Vector3 frame = GC().Selector->WorldPosition(),
                              jewel = selected->gameObject()->WorldPosition();
        ASSERT_NEAR(frame.x, jewel.x, 1e-4) << "frame " << f;
        ASSERT_NEAR(frame.y, jewel.y, 1e-4) << "frame " << f;
    }
    EXPECT_TRUE(sawItFall);
    EXPECT_EQ(At(2, 0), selected);
    EXPECT_EQ(Selection(), selected);
    EXPECT_TRUE(FrameShown());
}

TEST_F(Touch, AFallingSelectedJewelDoesNotSwapAndEveryJewelEndsInItsCell) {
    Play(FullBoard());
    Place(FallingIntoALine());
    TapAndWait(2, 3);
    JewelObj* selected = At(2, 3);
    RemoveUnderTheSelection();
    int frames = 0;
    while (StandsInItsCell(selected) && frames++ < 120) Step(1);
    ASSERT_FALSE(StandsInItsCell(selected)) << "it never fell";
    ASSERT_EQ(At(2, 0), selected) << "its record already names the cell it falls to";
    // Tap the neighbour of the cell it is falling to: moving there would make 4 4 4.
    JewelObj* partner = At(3, 0);
    QuickTap(3, 0);
    Step(2);
    ASSERT_FALSE(StandsInItsCell(selected)) << "the tap came while it was still falling";
    EXPECT_EQ(At(3, 0), partner) << "no swap with a falling jewel";
    EXPECT_EQ(Kind(4, 0), 4);
    Seconds(3.0f);
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            JewelObj* j = At(x, y);
            if (!j) continue;
            EXPECT_TRUE(j->RestsInCell())
                << "(" << x << ", " << y << ") stands at " << j->gameObject()->localPosition.x << ", "
                << j->gameObject()->localPosition.y;
        }
}

// A lock or ice holds its jewel: a tap-tap involving it bounces, whichever jewel it holds.
struct Held {
    const char* name;
    int x, y;  // the cell under the obstacle
    const char* code;
};

void PrintTo(const Held& h, std::ostream* os) {
    *os << h.name;
}

class HeldByObstacle : public Touch, public ::testing::WithParamInterface<Held> {};

TEST_P(HeldByObstacle, SwapBouncesAndNothingMoves) {
    const Held& h = GetParam();
    Rows cells = FullBoard();
    std::vector<std::string> row;
    {
        std::istringstream in(cells[8 - h.y]);
        for (std::string c; in >> c;) row.push_back(c);
    }
    row[static_cast<size_t>(h.x)] = h.code;
    cells[8 - h.y].clear();
    for (const std::string& c : row) cells[8 - h.y] += c + " ";
    Play(cells);
    Place(Three());
    JewelObj* lower = At(2, 0);
    JewelObj* upper = At(2, 1);
    TapAndWait(2, 0);
    QuickTap(2, 1);
    Step(2);
    EXPECT_EQ(At(2, 0), lower);
    EXPECT_EQ(At(2, 1), upper);
    EXPECT_EQ(Kind(0, 0), 4) << "no line was made";
    EXPECT_EQ(ClipOf(2, 0), "MoveBack_Up");
    EXPECT_EQ(ClipOf(2, 1), "MoveBack_Down");
    EXPECT_FALSE(GC().drop->enabled);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, HeldByObstacle,
                         ::testing::Values(Held{"ice_on_the_mover", 2, 0, "15"},
                                           Held{"lock_on_the_mover", 2, 0, "14"},
                                           Held{"ice_on_the_partner", 2, 1, "15"},
                                           Held{"lock_on_the_partner", 2, 1, "14"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A selected star that reaches the bottom of its column wins and leaves the board: its
// selection and the selection frame go with it.
TEST_F(Touch, ASelectedStarThatWinsTakesItsSelectionWithIt) {
    Play(FullBoard());
    Rows r(9, ". . . . . . .");
    r[7] = ". . . 99 . . .";
    r[8] = ". . . - . . .";
    Place(r);
    TapAndWait(3, 1);
    ASSERT_EQ(Selection(), At(3, 1));
    ASSERT_TRUE(FrameShown());
    GC().dropjewel();
    Seconds(1.0f);
    ASSERT_EQ(GC().GameState, Timer::GameState::WIN);
    EXPECT_EQ(Selection(), nullptr);
    EXPECT_FALSE(FrameShown());
}

}  // namespace
}  // namespace matchtest
