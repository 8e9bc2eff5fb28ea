// The effect catalogue on the real play scene: where each effect stands, how it moves, how long
// it lives, what it sounds like, and that a colour sweep leaves nothing behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "match/supporter.h"
#include "platform/animation.h"
#include "platform/renderers.h"
#include "platform/time.h"

using namespace engine;

namespace effects_test {
namespace {

// Adds nothing to PlayScene. GoogleTest names a suite after its fixture class, so these tests run
// under Catalogue while sharing that scene's set-up and helpers.
class Catalogue : public PlayScene {};

// ---- bolts ---------------------------------------------------------------------------------

struct BoltCase {
    Vector3 from, to;
    // The expected turn, anticlockwise from the positive x axis, follows the difference of the two
    // points: {1, 1} to {-2, -2} is (-3, -3), which gives -135.
    float degrees;
};

TEST_F(Catalogue, BoltIsTurnedTowardItsTargetAndSlidesThereInItsLifetime) {
    const BoltCase cases[] = {
        {{0, 0}, {1, 1}, 45},        {{0, 0}, {-1, 0}, 180},   {{0, 0}, {0, 1}, 90},
        {{0, 0}, {0, -2}, -90},      {{1, 1}, {-2, -2}, -135}, {{-1.5f, 2}, {1.5f, 2}, 0},
        {{0.5f, -1}, {0.5f, -1}, 0},  // no direction at all: unturned, and no fault
    };
    PlayArcade(2);
    for (const BoltCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " -> " +
                     std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        // One scene serves all the cases, so each must leave the count of free effects where it
        // found it.
        const int before = FreeEffects();
        GameObject* bolt = fx->MGE(c.from, c.to);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(FreeEffects(), before + 1);
        EXPECT_NEAR(bolt->localRotation, c.degrees, 1e-3f);
        EXPECT_NEAR(bolt->WorldPosition().x, c.from.x, 1e-4f);
        EXPECT_NEAR(bolt->WorldPosition().y, c.from.y, 1e-4f);
        EXPECT_NEAR(bolt->WorldPosition().z, -0.22f, 1e-4f);
        // Reading the played sounds also empties the list, which is why every round can expect
        // exactly one "Gun".
        EXPECT_EQ(Played(), std::vector<std::string>{"Gun"});
        // The reference turns false once the object is destroyed; the raw pointer gives no such
        // sign and must not be used after that.
        Ref<GameObject> watch = bolt;
        Frames(12);  // 0.2 s: half way
        ASSERT_TRUE(watch);
        EXPECT_NEAR(watch->WorldPosition().x, (c.from.x + c.to.x) / 2, 0.02f);
        EXPECT_NEAR(watch->WorldPosition().y, (c.from.y + c.to.y) / 2, 0.02f);
        Frames(11);  // 23 frames, just before 0.4 s: nearly there, still alive
        ASSERT_TRUE(watch);
        // At 60 frames a second the 0.4 s flight takes 24 frames at constant speed. After 23 of
        // them a bolt from -1.5 to 1.5 stands at -1.5 + 3 * 23 / 24 = 1.375.
        const float k = 23.0f / 24;
        EXPECT_NEAR(watch->WorldPosition().x, c.from.x + (c.to.x - c.from.x) * k, 0.01f);
        EXPECT_NEAR(watch->WorldPosition().y, c.from.y + (c.to.y - c.from.y) * k, 0.01f);
        Frames(2);
        EXPECT_FALSE(watch);
        EXPECT_EQ(FreeEffects(), before);
    }
}

TEST_F(Catalogue, LightningFliesFromTheEnergyBarAtItsOwnDepthAndStirsTheBubble) {
    PlayArcade(2);
    const Vector3 target = CellWorld(3, 4);
    fx->Thunder(target);
    GameObject* bolt = LastFreeEffect();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(Played(), std::vector<std::string>{"Gun"});
    // The bubble changes clip within the call, before a frame has run, and has to be back at its
    // idle clip by the end of the test.
    EXPECT_EQ(fx->BubblePlayer->CurrentName(), fx->BubbleMovement);
    // The energy bar is at the top of the screen; the bolt sets off from there.
    Frames(1);
    EXPECT_GT(bolt->WorldPosition().y, 3.0f);
    EXPECT_NEAR(bolt->WorldPosition().z, -0.62f, 1e-4f);
    // The start is taken as x 0, y 3.5, and 57.29578 turns radians into degrees. That start is
    // approximate, so the angle is allowed to differ by 8 degrees.
    const float expected = std::atan2(target.y - 3.5f, target.x) * 57.29578f;
    EXPECT_NEAR(bolt->localRotation, expected, 8.0f);
    Ref<GameObject> watch = bolt;
    Seconds(0.2f);
    ASSERT_TRUE(watch);
    EXPECT_NEAR(watch->WorldPosition().z, -0.62f, 1e-4f);  // the depth outlasts the slide
    Seconds(0.25f);
    EXPECT_FALSE(watch);
    Seconds(1.0f);
    EXPECT_EQ(fx->BubblePlayer->CurrentName(), fx->BubbleIdle);
}

// ---- lifetimes and sounds --------------------------------------------------------------------

struct Free {
    const char* name;
    std::function<void(EffectSpawner&, Vector3)> make;
    float lifetime;
    std::vector<std::string> sounds;
};

TEST_F(Catalogue, EveryFreeEffectLivesItsTimeAndPlaysItsSound) {
    const Free effects[] = {
        {"boom", [](EffectSpawner& f, Vector3 p) { f.boom(p); }, EffectSpawner::BOOM_TIME, {"Boom"}},
        {"FireArrow row",
         [](EffectSpawner& f, Vector3 p) { f.FireArrow(p, false); },
         EffectSpawner::FILEARROW_TIME,
         {}},
        {"FireArrow column",
         [](EffectSpawner& f, Vector3 p) { f.FireArrow(p, true); },
         EffectSpawner::FILEARROW_TIME,
         {}},
        {"IceCrash",
         [](EffectSpawner& f, Vector3) {
             // IceCrash and LockCrash take a board cell rather than a world point; {2, 3} is the
             // cell whose world point the other effects receive.
             f.IceCrash({2, 3, 0});
         },
         EffectSpawner::ICECRASH_TIME,
         {}},
        {"LockCrash",
         [](EffectSpawner& f, Vector3) {
             f.LockCrash({2, 3, 0});
         },
         EffectSpawner::ICECRASH_TIME,
         {}},
        {"ScoreEff",
         [](EffectSpawner& f, Vector3 p) { f.ScoreEff(70, p); },
         EffectSpawner::SCORESHOW_TIME,
         {}},
        {"MGE",
         [](EffectSpawner& f, Vector3 p) {
             f.MGE(p, {0, 0, 0});
         },
         EffectSpawner::THUNDER_TIME,
         {"Gun"}},
        {"Thunder", [](EffectSpawner& f, Vector3 p) { f.Thunder(p); }, EffectSpawner::THUNDER_TIME, {"Gun"}},
        {"MiniStar", [](EffectSpawner& f, Vector3 p) { f.MiniStar(p); }, 1.2f, {}},
        {"StarWinEffect", [](EffectSpawner& f, Vector3 p) { f.StarWinEffect(p); }, 1.0f, {}},
    };
    PlayArcade(2);
    const int baseline = FreeEffects();
    // Starting from none makes sure that the last free effect found below is the one just made.
    ASSERT_EQ(baseline, 0);
    for (const Free& e : effects) {
        SCOPED_TRACE(e.name);
        e.make(*fx, CellWorld(2, 3));
        Ref<GameObject> made = LastFreeEffect();
        ASSERT_TRUE(made);
        EXPECT_EQ(Played(), e.sounds);
        // Two frames short of the end, then three more, bracket the lifetime: 1.2 s is 72 frames,
        // so the effect must be there at 70 and gone at 73.
        Seconds(e.lifetime - 2.0f / 60);
        EXPECT_TRUE(made) << "gone too early";
        Frames(3);
        EXPECT_FALSE(made) << "outlived its time";
        EXPECT_EQ(FreeEffects(), baseline);
        EXPECT_EQ(Played(), std::vector<std::string>{});
    }
}

TEST_F(Catalogue, EffectsStandStillWhilePaused) {
    PlayArcade(2);
    fx->boom(CellWorld(1, 1));
    fx->MiniStar(CellWorld(1, 1));
    // Children stand in the order they were made, so 0 is the blast and 1 the star. This holds
    // because the scene starts with no free effects.
    Ref<GameObject> blast = fx->parent->Child(0), star = fx->parent->Child(1);
    Frames(6);
    const Vector3 at = star->localPosition;
    Time::timeScale = 0;
    // Three seconds outlast the star's 1.2 s, so it would be gone if its timer ignored the time
    // scale.
    Seconds(3);
    ASSERT_TRUE(blast);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->localPosition, at);
    // The time scale is shared by the whole program, so it must be 1 again for later tests as well
    // as for the rest of this one.
    Time::timeScale = 1;
    Seconds(1.3f);
    EXPECT_FALSE(blast);
    EXPECT_FALSE(star);
}

TEST_F(Catalogue, PlacementsOfTheFreeEffects) {
    PlayArcade(2);
    const Vector3 p = CellWorld(4, 6);
    fx->FireArrow(p, false);
    GameObject* row = LastFreeEffect();
    fx->FireArrow(p, true);
    GameObject* column = LastFreeEffect();
    ASSERT_TRUE(row && column);
    EXPECT_EQ(row->localRotation, 0);
    EXPECT_EQ(column->localRotation, 90);
    EXPECT_NEAR(column->WorldPosition().x, p.x, 1e-4f);
    EXPECT_NEAR(column->WorldPosition().y, p.y, 1e-4f);
    EXPECT_NEAR(column->WorldPosition().z, -2.2f, 1e-4f);

    // Obstacle crashes stand on the cell object of the integer part of the position.
    fx->IceCrash({4.7f, 6.2f, 0});
    // The fraction is dropped, not rounded: 4.7 and 6.2 mean cell (4, 6), the one p was taken
    // from.
    GameObject* ice = LastFreeEffect();
    ASSERT_NE(ice, nullptr);
    EXPECT_NEAR(ice->WorldPosition().x, p.x, 1e-4f);
    EXPECT_NEAR(ice->WorldPosition().y, p.y, 1e-4f);
    // Positions off the board, or on a hole, make nothing.
    const int before = FreeEffects();
    // Columns run from 0 to 6 and rows from 0 to 8, so -1, 7 and 9 each lie one step outside.
    fx->LockCrash({-1, 3, 0});
    fx->LockCrash({7, 0, 0});
    fx->IceCrash({3, 9, 0});
    EXPECT_EQ(FreeEffects(), before);

    fx->ScoreEff(130, p);
    GameObject* score = LastFreeEffect();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->Child(0), nullptr);
    ASSERT_NE(score->Child(0)->GetComponent<TextMesh>(), nullptr);
    EXPECT_EQ(score->Child(0)->GetComponent<TextMesh>()->text, "130");
    EXPECT_NEAR(score->WorldPosition().x, p.x, 1e-4f);

    // The flights end at their corners of the screen, at depth -2.2.
    fx->MiniStar(p);
    Ref<GameObject> star = LastFreeEffect();
    Seconds(0.6f);
    ASSERT_TRUE(star);
    // Half of the 1.2 s flight has passed, so the star should be midway between p and (-2.485,
    // 4.418). The flight of HitBoss is checked the same way against (0, 4.418).
    EXPECT_NEAR(star->localPosition.x, (p.x - 2.485f) / 2, 0.01f);
    EXPECT_NEAR(star->localPosition.y, (p.y + 4.418f) / 2, 0.01f);
    EXPECT_NEAR(star->localPosition.z, -2.2f, 1e-4f);
    fx->HitBoss(p);  // on an ordinary level it only flies
    Ref<GameObject> hit = LastFreeEffect();
    Seconds(0.6f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->localPosition.x, p.x / 2, 0.01f);
    EXPECT_NEAR(hit->localPosition.y, (p.y + 4.418f) / 2, 0.01f);
    EXPECT_NEAR(hit->localPosition.z, -2.2f, 1e-4f);
    Seconds(0.65f);
    EXPECT_FALSE(hit);
}

TEST_F(Catalogue, StarWinGrowsThreefoldFliesToTheCentreAndFades) {
    PlayArcade(2);
    const Vector3 p = CellWorld(5, 0);
    fx->StarWinEffect(p);
    Ref<GameObject> star = LastFreeEffect();
    ASSERT_TRUE(star);
    auto* anim = star->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("Startwin"));
    const float s0 = star->localScale.x;
    Seconds(0.5f);
    ASSERT_TRUE(star);
    // The scale runs evenly from its starting value to 3 itself, not to three times the start:
    // from 1 it would be 2 at half time and 2.9 after 0.95 s.
    EXPECT_NEAR(star->localScale.x, (s0 + 3) / 2, 0.05f);
    EXPECT_NEAR(star->localScale.y, (s0 + 3) / 2, 0.05f);
    EXPECT_NEAR(star->WorldPosition().x, p.x / 2, 0.03f);
    EXPECT_NEAR(star->WorldPosition().y, p.y / 2, 0.03f);
    auto* picture = star->Child(0)->GetComponent<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->color.a, 0.5f, 0.03f);
    Seconds(0.45f);
    ASSERT_TRUE(star);
    // The flight ends at the world origin after 1 s, so at 0.95 s a twentieth of the way is left.
    EXPECT_NEAR(star->WorldPosition().x, p.x * 0.05f, 0.02f);
    EXPECT_NEAR(star->WorldPosition().y, p.y * 0.05f, 0.02f);
    EXPECT_NEAR(star->localScale.x, s0 + (3 - s0) * 0.95f, 0.03f);
    Seconds(0.1f);
    EXPECT_FALSE(star);
}

// ---- effects riding on jewels ----------------------------------------------------------------

TEST_F(Catalogue, PowerMarksRideOnTheirJewelAndGoWithIt) {
    PlayArcade(2);
    JewelSpawner* sp = JewelSpawner::spawn;
    ASSERT_NE(sp, nullptr);
    Ref<GameObject> a = sp->JewelGrib[0][2], b = sp->JewelGrib[1][2], c = sp->JewelGrib[2][2];
    ASSERT_TRUE(a && b && c);
    // Marks hang on the jewel's picture, its child 0. Enchant is handed that picture, while
    // ThunderRow and Clock are handed the jewel and find the picture themselves.
    GameObject* picA = a->Child(0);
    const int before = picA->ChildCount();
    fx->Enchant(picA);
    ASSERT_EQ(picA->ChildCount(), before + 1);
    Ref<GameObject> enchant = picA->Child(before);
    // The second argument sets the direction: 2 leaves the mark lying along the row, 3 turns it by
    // 90 degrees for the column.
    fx->ThunderRow(b.get(), 2);
    fx->ThunderRow(c.get(), 3);
    // Checked first because the lines below take the last child at count - 1, which would be -1 if
    // there were none.
    ASSERT_GT(b->Child(0)->ChildCount(), 0);
    ASSERT_GT(c->Child(0)->ChildCount(), 0);
    Ref<GameObject> rowMark = b->Child(0)->Child(b->Child(0)->ChildCount() - 1);
    Ref<GameObject> columnMark = c->Child(0)->Child(c->Child(0)->ChildCount() - 1);
    EXPECT_EQ(rowMark->localRotation, 0);
    EXPECT_EQ(columnMark->localRotation, 90);
    fx->Clock(a.get());
    Ref<GameObject> clock = picA->Child(picA->ChildCount() - 1);
    EXPECT_NE(clock.get(), enchant.get());
    // They outlive any free effect...
    Seconds(3);
    EXPECT_TRUE(enchant && rowMark && columnMark && clock);
    // ...and go with their jewels.
    Destroy(a.get());
    Destroy(c.get());
    Frames(1);
    EXPECT_FALSE(enchant);
    EXPECT_FALSE(clock);
    EXPECT_FALSE(columnMark);
    // Jewel b was left alone, so its mark must survive; the others went because their own jewels
    // did.
    EXPECT_TRUE(rowMark);
    // Nothing to ride on: nothing is made, nothing breaks.
    fx->ThunderRow(nullptr, 2);
    fx->Clock(nullptr);
    fx->Enchant(nullptr);
}

TEST_F(Catalogue, CrashObjectsAreMadeOncePerBoardPositionInTheBoardsCells) {
    PlayArcade(2);
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            GameObject* crash = fx->JewelCrashArray[x][y].get();
            ASSERT_NE(crash, nullptr);
            EXPECT_EQ(crash->parent(), fx->JewelCrashParent.get());
            // Positions are relative to the shared parent, where a cell is one unit wide: cell (2,
            // 5) stands at (2, 5, -0.2).
            EXPECT_EQ(crash->localPosition, Vector3(static_cast<float>(x), static_cast<float>(y), -0.2f));
        }
}

// ---- the colour sweep leaves nothing behind ---------------------------------------------------

TEST_F(Catalogue, AColourSweepFiresABoltPerJewelAndLeavesTheSceneAsItWas) {
    PlayArcade(2);
    Seconds(1);
    const int baseline = ObjectsOutsideJewels();
    JewelSpawner* sp = JewelSpawner::spawn;
    ASSERT_NE(sp, nullptr);
    int kind = -1, taken = 0;
    // Takes the type of the first jewel found; testing kind in both loops ends the search at once.
    // A position may hold no script, so each is tested before its type is read.
    for (int x = 0; x < kBoardWidth && kind < 0; ++x)
        for (int y = 0; y < kBoardHeight && kind < 0; ++y)
            if (sp->JewelGribScript[x][y]) kind = sp->JewelGribScript[x][y]->jewel.JewelType;
    ASSERT_GE(kind, 0);
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            taken += sp->JewelGribScript[x][y] && sp->JewelGribScript[x][y]->jewel.JewelType == kind;
    ASSERT_GT(taken, 3);
    gc->StartCoroutine(gc->DestroyType(kind, CellWorld(3, 4)));
    // No frame has run since the start: the coroutine fires all its bolts before its first pause,
    // so they can be counted here.
    EXPECT_EQ(FreeEffects(), taken);  // one bolt for each jewel taken
    Frames(1);
    // Kept in a variable because a second call would find the list empty. The count looks at "Gun"
    // alone, so other sounds of the sweep do not disturb it.
    const std::vector<std::string> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string("Gun")), taken);
    // Removals, score pop-ups, the refill and any cascades run their course.
    Seconds(12);
    EXPECT_EQ(FreeEffects(), 0);
    EXPECT_EQ(ObjectsOutsideJewels(), baseline);
    EXPECT_EQ(gc->GameState, 0);
}

// ---- board triggers ----------------------------------------------------------------------------

TEST_F(Catalogue, LandingBounceOnlyInPlayAndNotDuringARedeal) {
    struct Case {
        const char* name;
        int state;
        bool redeal;
        bool bounces;
    };
    // In the re-deal case the state is that of play, so the flag alone has to hold the bounce
    // back.
    const Case cases[] = {{"playing", 0, false, true},
                          {"paused", 1, false, false},
                          {"won", 2, false, false},
                          {"lost", 3, false, false},
                          {"re-deal", 0, true, false}};
    PlayArcade(2);
    JewelSpawner* sp = JewelSpawner::spawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JewelObj* j = sp->JewelGribScript[3][3].get();
        ASSERT_NE(j, nullptr);
        auto* anim = j->gameObject()->Child(0)->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        // Stops a bounce left over from an earlier round, which would otherwise pass for one
        // started by this call.
        anim->Stop();
        gc->GameState = c.state;
        Supporter::sp->isNomove = c.redeal;
        j->Bounce();
        EXPECT_EQ(anim->IsPlaying("bounce"), c.bounces);
        // The scene goes on using both values, so they are put back before the next round sets its
        // own.
        gc->GameState = GameStates::PLAYING;
        Supporter::sp->isNomove = false;
    }
}

TEST_F(Catalogue, LayerPeelPlaysTheCellClip) {
    PlayArcade(2);
    CellObj* cell = GribManager::cell->GribCellObj[2][2].get();
    ASSERT_NE(cell, nullptr);
    auto* anim = cell->gameObject()->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // Switched off first, so that finding it on afterwards is the work of runAnim.
    anim->enabled = false;
    cell->runAnim();
    EXPECT_TRUE(anim->enabled);
    EXPECT_TRUE(anim->IsPlaying("CellChangeSprite"));
}

TEST_F(Catalogue, RedGlassRunsToItsEndInArcadeAndNeverInClassic) {
    PlayArcade(2);
    Animator* glass = fx->redglass.get();
    ASSERT_NE(glass, nullptr);
    auto* picture = glass->gameObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(glass->enabled);
    fx->glass();
    EXPECT_TRUE(glass->enabled);
    Frames(5);
    EXPECT_GT(picture->color.a, 0.2f);
    fx->glass();  // a match while it runs does not start it over
    // Five frames are about 0.083 s. A restart would have put the clock back to 0, below the 0.05
    // asked for.
    EXPECT_GT(glass->CurrentTime(), 0.05f);
    Seconds(0.6f);
    EXPECT_FALSE(glass->enabled);  // its own end switched it off
    EXPECT_LT(picture->color.a, 0.05f);
    fx->glass();  // a later match runs it again from its beginning
    Frames(5);
    EXPECT_TRUE(glass->enabled);
    EXPECT_GT(picture->color.a, 0.2f);

    // Called by hand to get a second, fresh scene within one test; the framework's own TearDown at
    // the end then clears that one.
    TearDown();
    SetUp();
    PlayClassic(1);
    // The glass exists in classic play too, so finding it disabled below means that glass() did
    // not start it.
    ASSERT_NE(fx->redglass.get(), nullptr);
    fx->glass();
    Frames(2);
    EXPECT_FALSE(fx->redglass->enabled);
}

}  // namespace
}  // namespace effects_test
