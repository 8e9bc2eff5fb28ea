// Scans, falls, the refill countdown, cascades, powers, obstacles and the random help.
#include <cmath>
#include <memory>

#include "match/ulti.h"
#include "match_fixture.h"
#include "platform/backend.h"
#include "platform/render_list.h"

namespace matchtest {
namespace {

class Board : public MatchTest {
  protected:
    void Start(const Rows& cells = FullBoard(), bool arcade = true) { Play(cells, arcade); }
};

TEST_F(Board, ScansStopAtObstaclesAndHoles) {
    Rows cells = FullBoard();
    cells[8] = "1 15 1 0 1 1 1";  // row 0: ice at (1,0), hole at (3,0)
    Start(cells);
    Place({". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
           ". . . . . . .", ". . . . . . .", ". . . . . . .", "4 4 4 - 4 4 4"});
    JewelObj* j = At(2, 0);
    EXPECT_EQ(j->GetLeft({2, 0}, 4).size(), 0u) << "the iced neighbour ends the scan";
    EXPECT_EQ(j->GetRight({4, 0}, 4).size(), 2u);
    EXPECT_EQ(j->GetLeft({4, 0}, 4).size(), 0u) << "the hole ends the scan";
    // A jewel on ice still matches through its own check.
    EXPECT_EQ(At(1, 0)->getListcount(), 3);
    EXPECT_EQ(At(5, 0)->getListcount(), 3);
}

TEST_F(Board, ListProcessHandsOnTheWholeTFromItsJoint) {
    Start();
    // A T: row 4 4 4 across (1..3, 2), stem down from (2,2): (2,1), (2,0).
    Place({". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
           ". . . . . . .", ". 4 4 4 . . .", ". . 4 . . . .", ". . 4 . . . ."});
    At(1, 2)->RuleChecker();  // the arm's end finds only its row, the joint has all five
    Seconds(0.5f);
    EXPECT_EQ(Kind(1, 2), 8) << "five make the colour jewel at the checking jewel's cell";
    EXPECT_EQ(Kind(2, 0), -1);
    EXPECT_EQ(Kind(3, 2), -1);
}

TEST_F(Board, FallsPassHolesAndStopAtLocks) {
    Rows cells = FullBoard();
    cells[8 - 3][0] = '0';            // hole at (0,3)
    cells[8 - 4] = "1 1 1 1 14 1 1";  // lock at (4,4)
    Start(cells);
    Place({". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
           "- . . . - . .", "- . . . - . .", ". . . . - . .", ". . . . - . ."});
    JewelObj* above = At(0, 4);
    JewelObj* locked = At(4, 4);
    GC().dropjewel();
    Seconds(0.6f);
    EXPECT_EQ(At(0, 2), above) << "fell past the hole";
    EXPECT_EQ(At(4, 4), locked) << "a locked jewel never falls";
    EXPECT_EQ(Kind(4, 0), -1) << "nothing falls through the lock";
    EXPECT_EQ(Kind(4, 3), -1);
    EXPECT_NE(Kind(4, 5), -1) << "the refill fills above the lock";
}

// A jewel given a lower cell while it still falls to its first one goes on down to the new
// cell: the first fall must not pull it back up to the old cell, nor land it there.
TEST_F(Board, AJewelGivenALowerCellMidFallNeverGoesBackUp) {
    Start();
    Place({". . . . . . .", ". . . - . . .", ". . . - . . .", ". . . - . . .", ". . . - . . .",
           ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."});
    JewelObj* j = At(3, 8);
    engine::GameObject* o = j->gameObject();
    j->getNewPosition();
    ASSERT_EQ(At(3, 4), j) << "first bound for row 4";
    Step(10);
    At(3, 3)->Destroy();
    At(3, 2)->Destroy();
    j->getNewPosition();
    ASSERT_EQ(At(3, 2), j) << "now bound for row 2";
    float lowest = o->localPosition.y;
    for (int frame = 0; frame < 90; ++frame) {
        Step(1);
        ASSERT_LE(o->localPosition.y, lowest + 1e-4f) << "moved up at frame " << frame;
        lowest = o->localPosition.y;
        if (lowest > 2.1f) {
            ASSERT_NE(ClipOf(3, 2), "bounce") << "landed in mid-air at frame " << frame;
        }
    }
    EXPECT_FLOAT_EQ(o->localPosition.y, 2.0f);
}

// A clip cut short by another (a jewel still appearing that is bounced back, a landing squash
// cut by a refused swap, a bounce back cut by a landing) leaves the picture at its exact place,
// size and angle, not where the first clip was when it was cut.
TEST_F(Board, AClipCutShortLeavesThePictureAtItsExactLook) {
    Start();
    Place(Rows(9, ". . . . . . ."));
    struct Case {
        const char* first;
        const char* second;
    };
    for (const Case c : {Case{"Enable", "bounce"}, Case{"Enable", "MoveBack_Right"},
                         Case{"bounce", "MoveBack_Up"}, Case{"MoveBack_Left", "bounce"}}) {
        SCOPED_TRACE(std::string(c.first) + " cut by " + c.second);
        // The filler has no move; a search meanwhile would skip the bounces of a dead board.
        Supporter::sp->isNomove = false;
        JewelObj* j = At(3, 4);
        engine::GameObject* picture = j->gameObject()->Child(0);
        auto* anim = picture->GetComponent<engine::Animation>();
        anim->enabled = true;
        anim->Play(c.first);
        Step(4);
        ASSERT_TRUE(anim->IsPlaying(c.first));
        if (std::string(c.second) == "bounce")
            j->Bounce();
        else
            j->SetBackAnimation(At(c.second == std::string("MoveBack_Up") ? 3 : 4,
                                   c.second == std::string("MoveBack_Up") ? 5 : 4)
                                    ->gameObject());
        ASSERT_TRUE(anim->IsPlaying(c.second));
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(picture->localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(picture->localScale.y, 1.0f);
        EXPECT_FLOAT_EQ(picture->localPosition.x, 0.0f);
        EXPECT_FLOAT_EQ(picture->localPosition.y, 0.0f);
    }
}

TEST_F(Board, EveryRemovalPushesTheRefillBack) {
    Start();
    Place({". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
           ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."});
    At(6, 8)->Destroy();
    GC().dropjewel();
    Seconds(0.3f);
    At(6, 7)->Destroy();
    Seconds(0.65f);
    EXPECT_EQ(Kind(6, 8), -1) << "0.2 s to the second removal's power step, then 0.5 s";
    Seconds(0.1f);
    EXPECT_NE(Kind(6, 8), -1);
}

TEST_F(Board, AJewelLandingInALineAfterTheRefillCascades) {
    Start();
    // Row 2's 5 5 _ takes the 5 from above; then the 4 at (0,3) falls onto 4 4 below it.
    Place({". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
           "4 . 5 . . . .", "5 5 4 . . . .", "4 . . . . . .", "4 . . . . . ."});
    Swap(2, 2, 2, 3);
    EXPECT_EQ(EffectSpawner::effect->ComboCount, 1);
    Seconds(0.69f);
    EXPECT_EQ(Kind(0, 0), 4) << "no refill before the countdown ran out";
    Seconds(0.3f);
    // The count went back to 0 a frame after the swap (no jewel had scored yet), then the
    // landing 4 found its column and counted once more.
    EXPECT_EQ(EffectSpawner::effect->ComboCount, 1) << "the landing 4 found its column";
    EXPECT_EQ(Kind(0, 0), -1);
    EXPECT_EQ(Kind(0, 1), -1);
}

TEST_F(Board, RefillJewelsStartAboveTheBoardInOrder) {
    Start();
    Place({"- . . . . . .", "- . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
           ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."});
    GC().dropjewel();
    Seconds(0.5f);
    Step(1);
    ASSERT_NE(At(0, 7), nullptr);
    EXPECT_NEAR(At(0, 7)->gameObject()->localPosition.y, 10, 0.3f);
    EXPECT_NEAR(At(0, 8)->gameObject()->localPosition.y, 11, 0.3f);
    EXPECT_FALSE(At(0, 7)->gameObject()->GetComponent<engine::BoxCollider2D>()->enabled);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(At(0, 8)->gameObject()->localPosition.y, 8);
    Seconds(0.2f);
    EXPECT_TRUE(At(0, 8)->gameObject()->GetComponent<engine::BoxCollider2D>()->enabled);
}

// Refill jewels come in from behind the board's frame: in every frame of a refill nothing of
// a jewel is drawn above the top edge of its column's highest cell, a column whose top cell is
// a hole (as on level 2 and the Classic board) included; once landed every jewel shows whole.
TEST_F(Board, RefillJewelsAreNeverDrawnAboveTheirColumnsTopCell) {
    Rows cells = FullBoard();
    cells[0] = "0 1 1 1 1 1 0";
    Start(cells);
    Place({"- . . - . . -", "- . . - . . -", "- . . - . . -", "- . . . . . .", ". . . . . . .",
           ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."});
    std::unique_ptr<engine::Backend> backend = engine::MakeSdlBackend(true, 480, 800, "test");
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* board = cam->gameObject()->scene()->Find("Board");
    auto screenTop = [&](int x, float y) {
        const engine::Vector2 w = board->WorldMatrix().Apply({static_cast<float>(x), y});
        return static_cast<float>(engine::Screen::height) - cam->WorldToScreenPoint(engine::Vector3(w)).y;
    };
    const float cellPixels = screenTop(3, 0) - screenTop(3, 1);
    // The column an item is drawn in, from its centre.
    auto columnOf = [&](const engine::DrawItem& it) {
        const float cx = it.x + it.w / 2;
        for (int x = 0; x < 7; ++x)
            if (std::fabs(cx - Screen(x, 0).x) < cellPixels / 2) return x;
        return -1;
    };
    GC().dropjewel();
    int cutSeen = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Step(1);
        const engine::DrawList list = engine::BuildDrawList(engine::TheEngine(), *backend);
        for (const engine::DrawItem& it : list.items) {
            // Refill jewels; the star's fly-in effect (which brings the star, as no cell is
            // layered here) crosses the screen on its own.
            if (it.kind != engine::DrawItem::Kind::Sprite || !it.sprite ||
                it.sprite->name.rfind("jewel/", 0) != 0 || it.sprite->name == "jewel/99")
                continue;
            const int x = columnOf(it);
            if (x != 0 && x != 3 && x != 6) continue;
            const float edge = screenTop(x, x == 3 ? 8.5f : 7.5f);
            EXPECT_GE(it.y, edge - 0.5f) << "frame " << frame << ", column " << x;
            if (it.v0 > 0) ++cutSeen;
        }
    }
    EXPECT_GT(cutSeen, 0) << "jewels passing the edge show their lower part";
    // Once the board has settled, every jewel shows whole.
    Seconds(3);
    int jewels = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            if (!At(x, y)) continue;
            ++jewels;
            std::vector<engine::SpriteRenderer*> rs;
            At(x, y)->gameObject()->GetComponentsInChildren(rs);
            for (auto* r : rs) EXPECT_EQ(r->clipAboveY, engine::SpriteRenderer::kNoClip) << x << "," << y;
        }
    EXPECT_EQ(jewels, 61);
}

}  // namespace
}  // namespace matchtest
