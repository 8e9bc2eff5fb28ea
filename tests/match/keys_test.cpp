// Playing with keys: the cursor walks the cells, Space or Enter selects, an arrow swaps; the
// swap goes through the same rule and the same board block as a touch. And a whole level,
// layers peeled and star brought down, won by keys alone.
#include <algorithm>
#include <functional>
#include <optional>

#include "match_fixture.h"
#include "platform/gamepad.h"
#include "platform/key_focus.h"
#include "platform/touch_reader.h"
#include "progress/setting_keys.h"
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
  public:
    void StepFrames(int n) { Step(n); }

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
    // A finger at the centre of cell (x, y), in the system's top-left pixels.
    void Finger(void (engine::TouchReader::*what)(int64_t, engine::Vector2), int64_t id, int x, int y,
                int frames = 1) {
        const engine::Vector2 at = Screen(x, y);
        (fingers_.*what)(id, {at.x, static_cast<float>(engine::Screen::height) - at.y});
        Step(frames);
    }
    void Pad(engine::PadButton b, int frames = 1) {
        engine::PushPad(b);
        Step(frames);
    }
    engine::TouchReader fingers_;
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

// The pause panel by keys: P opens it, Tab frames its buttons, Enter presses Resume; Tab on
// the running board frames the pause button, and Enter then pauses instead of selecting.
TEST_F(Keys, ThePausePanelIsWorkedByKeys) {
    Play(FullBoard());
    Key(KeyCode::Up);
    Key(KeyCode::P);
    ASSERT_EQ(GC().GameState, Timer::GameState::PAUSE);
    Key(KeyCode::Tab);
    ASSERT_NE(engine::KeyFocus::Focused(), nullptr);
    EXPECT_EQ(engine::KeyFocus::Focused()->gameObject()->name, "Resume") << "the panel's first button";
    Key(KeyCode::Enter);
    EXPECT_EQ(GC().GameState, Timer::GameState::PLAYING);
    Key(KeyCode::Tab);
    ASSERT_NE(engine::KeyFocus::Focused(), nullptr);
    EXPECT_EQ(engine::KeyFocus::Focused()->gameObject()->name, "ShowWatchVid")
        << "the HUD's top row, left first";
    Key(KeyCode::Tab);
    ASSERT_NE(engine::KeyFocus::Focused(), nullptr);
    EXPECT_EQ(engine::KeyFocus::Focused()->gameObject()->name, "Pause");
    Key(KeyCode::Enter);
    EXPECT_EQ(GC().GameState, Timer::GameState::PAUSE);
    EXPECT_EQ(GC().Pointer.get(), nullptr) << "the board did not take the Enter";
    Key(KeyCode::Escape);
    Key(KeyCode::Left);
    EXPECT_EQ(engine::KeyFocus::Focused(), nullptr) << "an arrow on the board takes the keys back";
}

// The pause panel's music switch mutes and unmutes at once and shows the setting; the M key
// and the switch agree.
TEST_F(Keys, ThePausePanelsMusicSwitchMutesAtOnce) {
    Play(FullBoard());
    Key(KeyCode::P);
    engine::Button* music = engine::FindButton("Music");
    ASSERT_NE(music, nullptr);
    auto* icon = music->gameObject()->GetComponent<engine::UIImage>();
    EXPECT_EQ(icon->sprite, engine::Sprites::Get("ui/icon_music_on"));
    music->Click();
    EXPECT_EQ(Read(SETTING_MUSIC), 1);
    EXPECT_EQ(icon->sprite, engine::Sprites::Get("ui/icon_music_off"));
    Key(KeyCode::M);
    EXPECT_EQ(Read(SETTING_MUSIC), 0);
    EXPECT_EQ(icon->sprite, engine::Sprites::Get("ui/icon_music_on")) << "the key and the switch agree";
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

// Fingers play like the mouse: a drag onto a neighbour swaps, and a second finger that comes
// down, moves and lifts in the middle of the drag changes nothing.
TEST_F(Keys, AFingerDragSwapsAndASecondFingerIsIgnored) {
    using TR = engine::TouchReader;
    Play(FullBoard());
    Place(Three());
    Finger(&TR::Down, 1, 2, 1, 2);
    EXPECT_TRUE(FrameShown());
    Finger(&TR::Down, 2, 5, 5);  // a second finger lands on another jewel
    Finger(&TR::Move, 2, 2, 0);  // and slides onto the first one's neighbour
    Finger(&TR::Up, 2, 2, 0);
    EXPECT_EQ(GC().Pointer.get(), At(2, 1)->gameObject()) << "the selection is still the first finger's";
    EXPECT_EQ(Kind(0, 0), 4) << "the second finger swapped nothing";
    Finger(&TR::Move, 1, 2, 0, 3);
    EXPECT_EQ(Kind(0, 0), -1) << "the first finger's drag made 4 4 4";
    Finger(&TR::Up, 1, 2, 0);
}

// The pad: the d-pad walks the cursor, A selects and swaps, Start pauses and B (the back key)
// resumes.
TEST_F(Keys, APadPlaysThroughTheKeys) {
    using engine::PadButton;
    Play(FullBoard());
    Place(Three());
    Pad(PadButton::Right);
    EXPECT_TRUE(CursorShown());
    GC().CursorX = 2;
    GC().CursorY = 2;
    Pad(PadButton::Down);
    EXPECT_EQ(CursorCell(), (std::pair{2, 1}));
    Pad(PadButton::Start);
    EXPECT_EQ(GC().GameState, Timer::GameState::PAUSE);
    Pad(PadButton::B);
    EXPECT_EQ(GC().GameState, Timer::GameState::PLAYING);
    Pad(PadButton::A);
    EXPECT_TRUE(FrameShown());
    Pad(PadButton::Down, 3);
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

// Plays the level to its end, each move chosen as the bot would and made by `play`; the
// star's instruction is closed by `close`. Gives the number of moves.
int PlayToTheEnd(Keys& t, const std::function<void(const autoplay::Move&)>& play,
                 const std::function<void()>& close) {
    int moves = 0;
    autoplay::BoardView last = View();
    int still = 0;
    for (int frame = 0; frame < 60 * 600 && GameController::action->GameState != Timer::GameState::WIN;
         ++frame) {
        if (GameController::action->GameState == Timer::GameState::LOST) break;
        if (GameController::action->Block.Holds(BlockReason::Instruction)) {
            close();
            continue;
        }
        const autoplay::BoardView now = View();
        still = SameKinds(now, last) ? still + 1 : 0;
        last = now;
        const std::optional<autoplay::Move> m =
            still < 20 || GameController::action->Block.Blocked() ? std::nullopt : autoplay::ChooseMove(now);
        if (!m) {  // falling, blocked, or a dead board about to be re-dealt
            t.StepFrames(1);
            continue;
        }
        play(*m);
        ++moves;
        still = 0;
    }
    return moves;
}

Rows LayeredLevel() {
    Rows cells = FullBoard();
    cells[8] = "1 1 2 2 2 1 1";  // three layered cells on the bottom row, one above
    cells[7] = "1 1 1 2 1 1 1";
    return cells;
}

// A whole level by keys alone: every move is walked to with the arrows, picked with Space
// and swapped with an arrow; the star's instruction is closed with Escape.
TEST_F(Keys, AWholeLevelIsWonByKeysAlone) {
    Play(LayeredLevel());
    const int moves = PlayToTheEnd(
        *this,
        [this](const autoplay::Move& m) {
            CursorTo(m.x1, m.y1);
            Key(KeyCode::Space);
            Key(Toward(m.x1, m.y1, m.x2, m.y2));
        },
        [this] { Key(KeyCode::Escape); });
    RecordProperty("moves", moves);
    EXPECT_EQ(GC().GameState, Timer::GameState::WIN) << moves << " moves";
    EXPECT_EQ(GameController::CellNotEmpty, 0) << "every layer peeled";
    // The win panel by keys too: the arrows reach its buttons, not the board's cursor.
    // (An advert shown after the win may cover it for a while: a tap could not reach it either.)
    const auto reachable = [] {
        const auto all = engine::KeyFocus::Candidates();
        return std::find(all.begin(), all.end(), engine::FindButton("Next")) != all.end();
    };
    for (int i = 0; i < 60 * 20 && !(engine::FindButton("Next") && reachable()); ++i) {
        // An advert over the panel is closed by keys as well.
        if (engine::Button* close = engine::FindButton("AdClose")) {
            engine::KeyFocus::Focus(close);
            Key(KeyCode::Enter);
        }
        Step(1);
    }
    Step(2);
    ASSERT_NE(engine::FindButton("Next"), nullptr) << "the win panel came up";
    Key(KeyCode::Right);
    for (int i = 0; i < 8 && engine::KeyFocus::Focused() != engine::FindButton("Next"); ++i)
        Key(KeyCode::Right);
    ASSERT_NE(engine::KeyFocus::Focused(), nullptr);
    EXPECT_EQ(engine::KeyFocus::Focused()->gameObject()->name, "Next");
}

// The same level by a finger alone: each move a drag from one jewel onto its neighbour, the
// instruction closed by a tap on its close button.
TEST_F(Keys, AWholeLevelIsWonByAFingerAlone) {
    using TR = engine::TouchReader;
    Play(LayeredLevel());
    const int moves = PlayToTheEnd(
        *this,
        [this](const autoplay::Move& m) {
            Finger(&TR::Down, 1, m.x1, m.y1, 2);
            Finger(&TR::Move, 1, m.x2, m.y2, 2);
            Finger(&TR::Up, 1, m.x2, m.y2, 2);
        },
        [this] {
            engine::Button* close = engine::FindButton("closeInstruction");
            ASSERT_NE(close, nullptr);
            const engine::Rect r = close->gameObject()->GetComponent<engine::RectTransform>()->WorldRect();
            const engine::Canvas* c = engine::CanvasOf(close->gameObject());
            const float s = c->ScaleFactor();
            const engine::Vector2 at{(r.x + r.w / 2) * s,
                                     static_cast<float>(engine::Screen::height) - (r.y + r.h / 2) * s};
            fingers_.Down(5, at);
            Step(2);
            fingers_.Up(5, at);
            Step(2);
        });
    RecordProperty("moves", moves);
    EXPECT_EQ(GC().GameState, Timer::GameState::WIN) << moves << " moves";
}

}  // namespace
}  // namespace matchtest
