// Playing with keys: the cursor walks the cells, Space or Enter selects, an arrow swaps; the
// swap goes through the same rule and the same board block as a touch. And a whole level,
// layers peeled and star brought down, won by keys alone.
#include <optional>

#include "match_fixture.h"
#include "shell/autoplay/board_view.h"

namespace matchtest {
namespace {

using engine::InputEvent;
using engine::KeyCode;

// Row 0: 4 4 5, row 1: . . 4 — moving (2,1)'s 4 down completes 4 4 4.
Rows Three() {
    Rows r(9, ". . . . . . .");
    r[7] = ". . 4 . . . .";
    r[8] = "4 4 5 . . . .";
    return r;
}

class Keys : public MatchTest {
  protected:
    void Key(KeyCode k, int frames = 1) {
        InputEvent e{InputEvent::Type::KeyDown, {}};
        e.key = k;
        engine::Input::Push(e);
        Step(frames);
    }
    static bool CursorShown() { return GC().Cursor && GC().Cursor->activeSelf(); }
    static bool FrameShown() { return GC().Selector && GC().Selector->activeSelf(); }
    static std::pair<int, int> CursorCell() { return {GC().CursorX, GC().CursorY}; }
    // Walks the cursor to (x, y) with arrows (showing it first when hidden).
    void CursorTo(int x, int y) {
        if (!CursorShown()) Key(KeyCode::Left);
        for (int guard = 0; guard < 40 && CursorCell() != std::pair{x, y}; ++guard) {
            const auto [cx, cy] = CursorCell();
            Key(cx < x ? KeyCode::Right : cx > x ? KeyCode::Left : cy < y ? KeyCode::Up : KeyCode::Down);
        }
        ASSERT_EQ(CursorCell(), (std::pair{x, y}));
    }
    static KeyCode Toward(int x1, int y1, int x2, int y2) {
        if (x2 > x1) return KeyCode::Right;
        if (x2 < x1) return KeyCode::Left;
        return y2 > y1 ? KeyCode::Up : KeyCode::Down;
    }
};

TEST_F(Keys, TheCursorShowsOnTheFirstKeyAndHidesOnAPress) {
    Play(FullBoard());
    EXPECT_FALSE(CursorShown());
    const auto start = CursorCell();
    Key(KeyCode::Right);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(CursorCell(), start) << "the first key only shows the cursor";
    Key(KeyCode::Right);
    EXPECT_EQ(CursorCell(), (std::pair{start.first + 1, start.second}));
    engine::Input::Push({InputEvent::Type::PointerDown, Screen(0, 0)});
    Step(1);
    EXPECT_FALSE(CursorShown()) << "a touch hides it";
    Key(KeyCode::Up);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(CursorCell(), (std::pair{start.first + 1, start.second})) << "and it comes back where it was";
}

TEST_F(Keys, TheCursorStepsOverHolesAndStopsAtTheEdge) {
    Rows cells = FullBoard();
    cells[8] = "1 0 0 1 1 1 1";  // bottom row: holes at x 1 and 2
    cells[7] = "1 0 1 1 1 1 1";
    Play(cells);
    CursorTo(3, 0);
    Key(KeyCode::Left);
    EXPECT_EQ(CursorCell(), (std::pair{0, 0})) << "over both holes";
    Key(KeyCode::Left);
    EXPECT_EQ(CursorCell(), (std::pair{0, 0})) << "the edge holds";
    Key(KeyCode::Down);
    EXPECT_EQ(CursorCell(), (std::pair{0, 0}));
    CursorTo(0, 8);
    Key(KeyCode::Up);
    EXPECT_EQ(CursorCell(), (std::pair{0, 8}));
}

// Each way of swapping by keys; Enter on the selection itself lets it go.
TEST_F(Keys, SelectThenArrowSwapsAndEnterOnTheSelectionLetsGo) {
    Play(FullBoard());
    Place(Three());
    CursorTo(2, 1);
    Key(KeyCode::Space);
    EXPECT_TRUE(FrameShown());
    EXPECT_EQ(GC().Pointer.get(), At(2, 1)->gameObject());
    Key(KeyCode::Enter);
    EXPECT_FALSE(FrameShown()) << "Enter on the selection lets it go";
    Key(KeyCode::Down);
    EXPECT_EQ(CursorCell(), (std::pair{2, 0})) << "with nothing selected an arrow only moves";
    EXPECT_EQ(Kind(0, 0), 4);
    Key(KeyCode::Up);
    Key(KeyCode::Space);
    Key(KeyCode::Down, 3);
    EXPECT_EQ(Kind(0, 0), -1) << "4 4 4 was made and removed";
    EXPECT_FALSE(FrameShown());
}

// A jewel selected by a tap, then Enter on its neighbour under the cursor, swaps.
TEST_F(Keys, ATapSelectionAndEnterOnItsNeighbourSwap) {
    Play(FullBoard());
    Place(Three());
    CursorTo(2, 0);
    engine::Input::Push({InputEvent::Type::PointerDown, Screen(2, 1)});
    engine::Input::Push({InputEvent::Type::PointerUp, Screen(2, 1)});
    Step(4);
    EXPECT_TRUE(FrameShown());
    EXPECT_FALSE(CursorShown()) << "the tap hid the cursor";
    Key(KeyCode::Enter);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(Kind(0, 0), 4) << "the first key only shows the cursor";
    Key(KeyCode::Enter, 3);
    EXPECT_EQ(Kind(0, 0), -1);
}

TEST_F(Keys, ASwapThatMakesNoLineBouncesAndABlockedBoardTakesNoKey) {
    Play(FullBoard());
    Place(Three());
    CursorTo(3, 0);
    Key(KeyCode::Space);
    Key(KeyCode::Up, 2);
    EXPECT_EQ(ClipOf(3, 0), "MoveBack_Up") << "refused, shown by the bounce";
    EXPECT_EQ(ClipOf(3, 1), "MoveBack_Down");
    EXPECT_EQ(Kind(0, 0), 4) << "nothing removed";
    Seconds(1);

    // Paused: P opens the panel, and neither Space nor an arrow reaches the board.
    CursorTo(2, 1);
    Key(KeyCode::P);
    EXPECT_EQ(GC().GameState, Timer::GameState::PAUSE);
    EXPECT_FALSE(CursorShown()) << "the panel has the keys";
    Key(KeyCode::Space);
    Key(KeyCode::Down, 3);
    EXPECT_EQ(Kind(0, 0), 4);
    EXPECT_EQ(GC().Pointer.get(), nullptr);
    Key(KeyCode::Escape);
    EXPECT_EQ(GC().GameState, Timer::GameState::PLAYING);

    // A sweep holds the board: a selection made by key cannot swap while it runs.
    Key(KeyCode::Space);
    GC().Block.Hold(BlockReason::Sweep);
    Key(KeyCode::Down, 3);
    EXPECT_EQ(Kind(0, 0), 4) << "the blocked board swapped nothing";
    GC().Block.Release(BlockReason::Sweep);
    Key(KeyCode::Down, 3);
    EXPECT_EQ(Kind(0, 0), -1) << "and swaps once it is free";
}

// A selection made by key and a tap on its neighbour swap, as two taps would.
TEST_F(Keys, AKeySelectionAndATapOnItsNeighbourSwap) {
    Play(FullBoard());
    Place(Three());
    CursorTo(2, 1);
    Key(KeyCode::Enter);
    engine::Input::Push({InputEvent::Type::PointerDown, Screen(2, 0)});
    engine::Input::Push({InputEvent::Type::PointerUp, Screen(2, 0)});
    Step(4);
    EXPECT_EQ(Kind(0, 0), -1);
}

// The board as the bot sees it (which jewels rest, which cells have layers).
autoplay::BoardView View() {
    autoplay::BoardView v;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            autoplay::Slot& s = v.slots[x][y];
            if (CellObj* c = GribManager::cell->GribCellObj[x][y].get()) {
                s.cell = true;
                s.layers = c->cell.CellType - 1;
                s.effect = c->cell.CellEffect;
            }
            if (JewelObj* j = JewelSpawner::spawn->JewelGribScript[x][y].get()) {
                s.kind = j->isMove ? -1 : j->jewel.JewelType;
                s.power = j->jewel.JewelPower;
            }
        }
    return v;
}

bool SameKinds(const autoplay::BoardView& a, const autoplay::BoardView& b) {
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (a.slots[x][y].kind != b.slots[x][y].kind) return false;
    return true;
}

// A whole level by keys alone: every move is walked to with the arrows, picked with Space
// and swapped with an arrow; the star's instruction is closed with Escape.
TEST_F(Keys, AWholeLevelIsWonByKeysAlone) {
    Rows cells = FullBoard();
    cells[8] = "1 1 2 2 2 1 1";  // three layered cells on the bottom row
    cells[7] = "1 1 1 2 1 1 1";
    Play(cells);
    int moves = 0;
    autoplay::BoardView last = View();
    int still = 0;
    for (int frame = 0; frame < 60 * 600 && GC().GameState != Timer::GameState::WIN; ++frame) {
        ASSERT_NE(GC().GameState, Timer::GameState::LOST) << "lost after " << moves << " moves";
        if (GC().Block.Holds(BlockReason::Instruction)) {
            Key(KeyCode::Escape);
            continue;
        }
        const autoplay::BoardView now = View();
        still = SameKinds(now, last) ? still + 1 : 0;
        last = now;
        if (still < 20 || GC().Block.Blocked()) {
            Step(1);
            continue;
        }
        const std::optional<autoplay::Move> m = autoplay::ChooseMove(now);
        if (!m) {  // a dead board about to be re-dealt
            Step(1);
            continue;
        }
        CursorTo(m->x1, m->y1);
        Key(KeyCode::Space);
        Key(Toward(m->x1, m->y1, m->x2, m->y2));
        ++moves;
        still = 0;
    }
    EXPECT_EQ(GC().GameState, Timer::GameState::WIN) << moves << " moves";
    EXPECT_EQ(GameController::CellNotEmpty, 0) << "every layer peeled";
}

}  // namespace
}  // namespace matchtest
