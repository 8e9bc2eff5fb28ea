// The swap decision, the touch reading and what a swap's match lists become.
#include "match_fixture.h"

namespace matchtest {
namespace {

using engine::InputEvent;

class Swaps : public MatchTest {
  protected:
    // The base set-up has to run first. Each test then starts from a level in play on a full board
    // and lays its own jewels over it with Place.
    void SetUp() override {
        MatchTest::SetUp();
        Play(FullBoard());
    }
};

// Row 0: 4 4 5 4 . . .  — moving (2,0)'s 5 up and (2,1)'s 4 down completes 4 4 4.
const Rows kThree = {".......", ".......", ".......",       ".......",      ".......",
                     ".......", ".......", ". . 4 . . . .", "4 4 5 . . . ."};

// Lets a filler row be written as seven dots: "......." becomes ". . . . . . . ", one token for
// each cell.
Rows Spaced(const Rows& r) {
    Rows out;
    for (const std::string& row : r) {
        // A row with any space is taken as already split. Rows holding longer tokens such as 99 or
        // 5:2 must therefore be written with spaces, or they would be cut into single characters.
        if (row.find(' ') != std::string::npos) {
            out.push_back(row);
            continue;
        }
        std::string s;
        for (char c : row) s += std::string(1, c) + " ";
        out.push_back(s);
    }
    return out;
}

TEST_F(Swaps, AcceptedLineOfThreeIsRemovedAndArmsTheRefill) {
    Place(Spaced(kThree));
    Swap(2, 0, 2, 1);
    EXPECT_EQ(Kind(2, 0), -1) << "the line leaves the grids at once";
    EXPECT_EQ(Kind(0, 0), -1);
    EXPECT_EQ(Kind(2, 1), 5) << "the partner took the moved jewel's cell";
    // One list was resolved, so the combo stands at 1; the 5 that went up to (2,1) made no line.
    EXPECT_EQ(EffectSpawner::effect->ComboCount, 1);
    EXPECT_TRUE(GC().drop->enabled);
}

TEST_F(Swaps, RefusedSwapBouncesBothJewelsTowardEachOtherAndChangesNothing) {
    Place(Spaced({".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
                  ". 4 5 . . . ."}));
    // Compared by pointer later, since an equal kind would not show that the very same jewel
    // stayed in its cell.
    JewelObj* left = At(1, 0);
    Swap(1, 0, 2, 0);
    EXPECT_EQ(At(1, 0), left);
    EXPECT_EQ(ClipOf(1, 0), "MoveBack_Right");
    EXPECT_EQ(ClipOf(2, 0), "MoveBack_Left");
    // A refused swap counts no combo and leaves the refill off, because no cell was emptied.
    EXPECT_EQ(EffectSpawner::effect->ComboCount, 0);
    EXPECT_FALSE(GC().drop->enabled);
}

TEST_F(Swaps, VerticalRefusalPlaysUpAndDown) {
    Place(Spaced(kThree));
    // The board does hold a move at (2,0), but this pair in column 0 completes no line. The lower
    // jewel leans up and the upper one down.
    Swap(0, 1, 0, 2);
    EXPECT_EQ(ClipOf(0, 1), "MoveBack_Up");
    EXPECT_EQ(ClipOf(0, 2), "MoveBack_Down");
}

TEST_F(Swaps, StarAndColourJewelAreRefused) {
    Place(Spaced({".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
                  "99 8 . . . . ."}));
    // The colour jewel would take an ordinary partner without a line, so this refusal comes from
    // the star alone.
    Swap(0, 0, 1, 0);
    EXPECT_EQ(Kind(0, 0), 99);
    EXPECT_EQ(Kind(1, 0), 8);
    EXPECT_EQ(ClipOf(0, 0), "MoveBack_Right");
}

TEST_F(Swaps, ColourJewelSweepsThePartnersKindWithoutMakingAPower) {
    Place(Spaced({"4 . . . . . 4", ".......", ".......", ".......", ". . . 4 . . .", ".......", ".......",
                  ".......", "8 4 . . . . ."}));
    Swap(0, 0, 1, 0);
    Step(1);
    // The partner is a 4, so the 4s in both top corners and at (3,4) must go too, however far they
    // lie from the swap.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_NE(Kind(x, y), 4) << x << "," << y;
    EXPECT_EQ(Kind(0, 0), -1);
    EXPECT_EQ(Kind(1, 0), -1);
    EXPECT_TRUE(GC().Block.Overlay()->activeSelf()) << "the board is blocked during the sweep";
    Seconds(0.3f);
    EXPECT_FALSE(GC().Block.Overlay()->activeSelf());
    // About 0.8 s have now passed since the swap. A power jewel appears 0.4 s after its match, so
    // one made by the sweep would be on the board by now.
    Seconds(0.5f);
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_NE(PowerAt(x, y), GameController::Power::BOOM);
}

TEST_F(Swaps, ColourJewelWithAPowerJewelFiresThePower) {
    // The row jewel at (1,0) is swept; its blast takes the rest of row 0... which it now holds.
    Place(Spaced({".......", ".......", ".......", ".......", ".......", ".......", ".......",
                  "5 . 5 . . . .", "8 5:2 . . . . ."}));
    Swap(0, 0, 1, 0);
    EXPECT_EQ(Kind(0, 1), -1) << "every 5 is swept";
    // The jewel at (3,0) is no 5, so the sweep passes it by and only the row blast can take it. It
    // is still there because the blast comes later than the sweep.
    EXPECT_NE(Kind(3, 0), -1);
    Seconds(0.22f);
    for (int x = 2; x < 7; ++x) EXPECT_EQ(Kind(x, 0), -1) << "the row blast fired 0.2 s after its removal";
}

TEST_F(Swaps, TwoColourJewelsAreBothRemovedWithEveryOtherColourJewel) {
    Place(Spaced({"8 . . . . . .", ".......", ".......", ".......", ".......", ".......", ".......",
                  ".......", "8 8 . . . . ."}));
    Swap(0, 0, 1, 0);
    EXPECT_EQ(Kind(0, 0), -1);
    EXPECT_EQ(Kind(1, 0), -1);
    // The third colour jewel is in the far corner (0,8), outside the swapped pair, so its removal
    // shows that the whole board was searched.
    EXPECT_EQ(Kind(0, 8), -1);
}

// The name also picks the expected result: a case whose name starts with "four" must give a BOOM
// jewel of the moved kind, any other a kind 8 with MAGIC.
struct FourCase {
    const char* name;
    Rows rows;
    int fromX, fromY, toX, toY;
};

class MakesPower : public Swaps, public ::testing::WithParamInterface<FourCase> {};

TEST_P(MakesPower, AtTheMovedJewelsCell) {
    const FourCase& c = GetParam();
    Place(Spaced(c.rows));
    // Read before the swap, because the match empties the cells and the kind could no longer be
    // looked up.
    const int kind = Kind(c.fromX, c.fromY);
    Swap(c.fromX, c.fromY, c.toX, c.toY);
    Seconds(0.3f);
    EXPECT_EQ(Kind(c.toX, c.toY), -1) << "the power jewel comes 0.4 s after the match";
    // This brings the time to 0.45 s: past the 0.4 s at which the power jewel appears, yet inside
    // the 0.2 s in which it ignores touches. The last wait reaches 0.65 s, just after that ends at
    // 0.6 s.
    Seconds(0.15f);
    const std::string name = c.name;
    if (name.starts_with("four")) {
        EXPECT_EQ(Kind(c.toX, c.toY), kind);
        EXPECT_EQ(PowerAt(c.toX, c.toY), GameController::Power::BOOM);
    } else {
        EXPECT_EQ(Kind(c.toX, c.toY), 8);
        EXPECT_EQ(PowerAt(c.toX, c.toY), GameController::Power::MAGIC);
    }
    auto* col = At(c.toX, c.toY)->gameObject()->GetComponent<engine::BoxCollider2D>();
    EXPECT_FALSE(col->enabled) << "untouchable for 0.2 s";
    Seconds(0.2f);
    EXPECT_TRUE(col->enabled);
}

// In five_l_shape the 4 moves from (0,0) up to (0,1), where it joins (0,2) and (0,3) in the column
// and (1,1) and (2,1) in the row. Each arm is only three long, but they share the corner and make
// five jewels.
INSTANTIATE_TEST_SUITE_P(
    Lines, MakesPower,
    ::testing::Values(FourCase{"four_in_a_row",
                               {".......", ".......", ".......", ".......", ".......", ".......", ".......",
                                ". . 4 . . . .", "4 4 5 4 . . ."},
                               2,
                               1,
                               2,
                               0},
                      FourCase{"four_in_a_column",
                               {".......", ".......", ".......", ".......", "4 . . . . . .", "4 . . . . . .",
                                "5 4 . . . . .", "4 . . . . . .", ". . . . . . ."},
                               1,
                               2,
                               0,
                               2},
                      FourCase{"five_l_shape",
                               {".......", ".......", ".......", ".......", ".......", "4 . . . . . .",
                                "4 . . . . . .", "5 4 4 . . . .", "4 . . . . . ."},
                               0,
                               0,
                               0,
                               1}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(Swaps, OneSwapCanResolveTwoLists) {
    // 4 at (2,0) moves up into 4 4 _ of row 1; 5 at (2,1) moves down into 5 5 _ of row 0.
    Place(Spaced({".......", ".......", ".......", ".......", ".......", ".......", ".......",
                  "4 4 5 . . . .", "5 5 4 . . . ."}));
    Swap(2, 0, 2, 1);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(Kind(x, 0), -1);
        EXPECT_EQ(Kind(x, 1), -1);
    }
    // Both jewels of the pair complete a line, and each list adds one to the combo.
    EXPECT_EQ(EffectSpawner::effect->ComboCount, 2);
}

TEST_F(Swaps, DragOntoANeighbourSwapsAndTapTapSwapsTheFrameAfter) {
    Place(Spaced(kThree));
    Pointer(InputEvent::Type::PointerDown, 2, 0);
    EXPECT_EQ(GC().Pointer.get(), At(2, 0)->gameObject());
    // A move within the pressed cell shows the selector but starts no swap; that takes reaching a
    // neighbour.
    Pointer(InputEvent::Type::PointerMove, 2, 0);
    EXPECT_TRUE(GC().Selector->activeSelf());
    Pointer(InputEvent::Type::PointerMove, 2, 1);
    EXPECT_EQ(Kind(0, 0), -1) << "the swap happened on reaching the neighbour";
    EXPECT_FALSE(GC().Selector->activeSelf());
    Pointer(InputEvent::Type::PointerUp, 2, 1);

    // Gives the first swap's removal and refill time to finish before the board is laid out again
    // for the tap-tap half.
    Seconds(3.0f);
    Place(Spaced(kThree));
    Pointer(InputEvent::Type::PointerDown, 2, 0);
    Pointer(InputEvent::Type::PointerUp, 2, 0);
    Step(1);  // the release reads after a frame held
    Pointer(InputEvent::Type::PointerDown, 2, 1);
    EXPECT_EQ(Kind(0, 0), 4) << "the second press keeps the old selection this frame";
    Step(1);
    EXPECT_EQ(Kind(0, 0), -1);
}

TEST_F(Swaps, AJewelRemovedAfterItWasPressedIsNeverSwappedBackIntoTheGrids) {
    // The 4 at (2,1) is pressed, then a cascade takes it before the drag reaches (2,0): moved
    // there it would complete 4 4 4, and a swap would put the removed jewel back in a slot.
    Place(Spaced(kThree));
    // Held through a Ref because the jewel is destroyed in the middle of the drag, while the
    // partner is expected to survive and a plain pointer is enough.
    engine::Ref<JewelObj> pressed = At(2, 1);
    JewelObj* partner = At(2, 0);
    Pointer(InputEvent::Type::PointerDown, 2, 1);
    Pointer(InputEvent::Type::PointerMove, 2, 1);
    // Plays the part of the cascade, between two pointer events, so the drag goes on with a
    // selection whose jewel has left the board.
    pressed->Destroy();
    Pointer(InputEvent::Type::PointerMove, 2, 0);
    // A fatal assertion inside a helper returns only from that helper, so the test has to ask and
    // stop here before it reads the cells.
    ASSERT_FALSE(HasFatalFailure()) << "the grids came apart";
    EXPECT_EQ(At(2, 0), partner) << "the partner stays in its cell";
    EXPECT_EQ(At(2, 1), nullptr) << "the removed jewel's cell stays empty for the refill";
    EXPECT_EQ(Kind(0, 0), 4) << "no line was made with a removed jewel";
    Pointer(InputEvent::Type::PointerUp, 2, 0);
}

TEST_F(Swaps, DiagonalTouchMovesTheSelection) {
    Place(Spaced(kThree));
    Pointer(InputEvent::Type::PointerDown, 2, 0);
    Pointer(InputEvent::Type::PointerMove, 3, 1);
    // (3,1) touches (2,0) only at a corner, so the drag picks the new jewel instead of swapping,
    // and the 4 at (0,0) shows that no line was taken.
    EXPECT_EQ(GC().Pointer.get(), At(3, 1)->gameObject());
    EXPECT_EQ(Kind(0, 0), 4);
}

TEST_F(Swaps, TheOverlayBlocksTouches) {
    Place(Spaced(kThree));
    GC().Block.Overlay()->SetActive(true);
    Pointer(InputEvent::Type::PointerDown, 2, 0);
    // The press is dropped before it selects anything, so no later move could turn it into a swap.
    EXPECT_FALSE(GC().Pointer);
}

TEST_F(Swaps, EscapePausesAndResumes) {
    // The same key event toggles the state from 0 to 1 and back. Each press gets its own frame, so
    // the first has taken effect before the second is queued.
    engine::Input::Push({InputEvent::Type::KeyDown, {}});
    Step(1);
    EXPECT_EQ(GC().GameState, 1);
    engine::Input::Push({InputEvent::Type::KeyDown, {}});
    Step(1);
    EXPECT_EQ(GC().GameState, 0);
}

}  // namespace
}  // namespace matchtest
