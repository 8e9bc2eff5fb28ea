// Which scenery and characters a level shows, the players' and bubble's reactions, the poses
// of every character animation, and the play background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "platform/renderers.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace effects_test {
namespace {

// Loads the real play scene on a chosen level, then reads back which objects are active, which
// animation each character plays and how its body parts are posed. The inherited helpers pick the
// level, load the scene and step it until play has begun; only then do the fx and gc pointers
// refer to the live scene. The helpers here boil visibility down to a flag or a number that the
// tables of cases can state. Tests that go through several levels in one body set up and tear down
// the scene themselves in each round.
class Characters : public PlayScene {
  protected:
    // A null reference counts as not shown. The whole chain of parents is asked, so a character
    // under an inactive holder is hidden even when its own flag is on.
    static bool ShownPlayer(const Ref<SkeletonAnimation>& p) {
        return p && p->gameObject()->activeInHierarchy();
    }
    // Looks at the flag of Energy's parent, the frame, and not at Energy's own or at anything
    // higher up.
    [[nodiscard]] bool EnergyFrameShown() const {
        return fx->Energy && fx->Energy->gameObject()->parent()->activeSelf();
    }
    // Gives 0 for no boss, the boss's number from 1 to 3 for exactly one, and -1 for several. With
    // bosses 1 and 3 active, shown goes 0, 1, 1, -1; once at -1 it cannot return to a valid
    // number.
    [[nodiscard]] int BossShown() const {
        int shown = 0;
        const Ref<SkeletonAnimation> bosses[] = {fx->bossPlayer1, fx->bossPlayer2, fx->bossPlayer3};
        for (int n = 0; n < 3; ++n)
            if (ShownPlayer(bosses[n])) shown = shown == 0 ? n + 1 : -1;  // -1: more than one
        return shown;
    }
    // Uses the same coding as BossShown, so one expected number serves for both. Shown reads just
    // the stage's own flag, not its parents'.
    [[nodiscard]] int BossStageShown() const {
        int shown = 0;
        const Ref<GameObject> stages[] = {fx->SmallBg1, fx->SmallBg2, fx->SmallBg3};
        for (int n = 0; n < 3; ++n)
            if (Shown(stages[n])) shown = shown == 0 ? n + 1 : -1;
        return shown;
    }
};

struct OrdinaryCase {
    int level;
    bool firstStage;  // smallBgNormal1 shown and smallBgNormal2 hidden, or the other way round
    const char* line;
};

TEST_F(Characters, OrdinaryLevelsShowThePlayersAndTheSmallBackgroundOfTheirRemainder) {
    // Levels 7, 8 and 1 leave 1, 2 and 1 when divided by three, the numbers in the expected lines.
    // The lines are compared whole, so the blank at their end matters.
    const OrdinaryCase cases[] = {{7, true, "normal Level number modulo 1 - "},
                                  {8, false, "normal Level number modulo 2 - "},
                                  {1, true, "normal Level number modulo 1 - "}};
    for (const OrdinaryCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // googletest has already run SetUp before the body and runs TearDown once more after it,
        // so both have to bear being run twice in a row.
        SetUp();
        (void)Log::TakeRecent();
        PlayArcade(c.level);
        const std::vector<std::string> lines = Log::TakeRecent();
        // The log was emptied just before the level was loaded, so a count of 1 means this load
        // wrote the line exactly once.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(c.line)), 1);
        EXPECT_FALSE(gc->isBossLevel);
        EXPECT_TRUE(Shown(fx->NormalLevel));
        EXPECT_EQ(Shown(fx->smallBgNormal1), c.firstStage);
        EXPECT_EQ(Shown(fx->smallBgNormal2), !c.firstStage);
        EXPECT_EQ(BossStageShown(), 0);
        EXPECT_EQ(BossShown(), 0);
        EXPECT_FALSE(Shown(fx->sliderObject));
        EXPECT_TRUE(EnergyFrameShown());
        EXPECT_TRUE(ShownPlayer(fx->Player1));
        EXPECT_TRUE(ShownPlayer(fx->Player2));
        EXPECT_TRUE(ShownPlayer(fx->BubblePlayer));
        EXPECT_EQ(fx->Player1->CurrentName(), fx->p1Idle);
        EXPECT_EQ(fx->Player2->CurrentName(), fx->p2Idle);
        EXPECT_EQ(MusicController::Music->CurrentClip(), 1);  // the play track
        TearDown();
    }
}

struct BossCase {
    int level;
    int bossNumber;  // 0: as the level file has it
    // Expected from both BossShown and BossStageShown, so a boss standing before another one's
    // background fails.
    int shown;
};

TEST_F(Characters, BossLevelsShowTheirBossAndItsBackgroundOnly) {
    // A number above three still brings up the third boss: {9, 5, 3} puts 5 in level 9's file and
    // expects boss 3. {9, 1, 1} shows that the number in the file decides, not the level.
    const BossCase cases[] = {{3, 0, 1}, {6, 0, 2}, {9, 0, 3}, {9, 5, 3}, {9, 1, 1}, {12, 2, 2}};
    for (const BossCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " boss number " + std::to_string(c.bossNumber));
        SetUp();
        if (c.bossNumber != 0)
            PlayBossWithNumber(c.level, c.bossNumber);
        else
            PlayArcade(c.level);
        ASSERT_TRUE(gc->isBossLevel);
        if (c.bossNumber != 0) {
            // The number is kept as read: 5 stays 5 here although the boss shown is the third.
            EXPECT_EQ(fx->bossNumber, c.bossNumber);
        }
        EXPECT_FALSE(Shown(fx->NormalLevel));
        EXPECT_FALSE(Shown(fx->smallBgNormal1));
        EXPECT_FALSE(Shown(fx->smallBgNormal2));
        EXPECT_FALSE(ShownPlayer(fx->Player1));
        EXPECT_TRUE(Shown(fx->sliderObject));
        EXPECT_EQ(BossShown(), c.shown);
        EXPECT_EQ(BossStageShown(), c.shown);
        EXPECT_FALSE(EnergyFrameShown());
        EXPECT_EQ(MusicController::Music->CurrentClip(), 2);  // the boss track
        TearDown();
    }
}

TEST_F(Characters, BossAnimationEventsAreLoggedWithTheirTrackAndName) {
    PlayArcade(3);
    SkeletonAnimation* boss = fx->BossPlayer();
    ASSERT_NE(boss, nullptr);
    (void)Log::TakeRecent();
    // The attack is started directly on track 0 and the log was emptied before it, so the line
    // looked for must come from the 0.6 s that follow.
    boss->SetAnimation(0, fx->BossAttack(), false);
    Seconds(0.6f);
    const std::vector<std::string> lines = Log::TakeRecent();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0 attack: event strike, 0"), lines.end());
}

TEST_F(Characters, ClassicShowsTheOrdinaryScenery) {
    PlayClassic(1);
    EXPECT_TRUE(Shown(fx->NormalLevel));
    EXPECT_TRUE(Shown(fx->smallBgNormal1));
    EXPECT_FALSE(Shown(fx->smallBgNormal2));
    EXPECT_EQ(BossShown(), 0);
    EXPECT_TRUE(ShownPlayer(fx->Player1));
}

TEST_F(Characters, PlayersReactToScoringOnlyFromIdleAndReturnToIdle) {
    PlayArcade(2);
    // Puts Player2 out of idle before the reaction is asked for, so one call covers both the
    // player that reacts and the one that must be left alone.
    fx->Player2->SetAnimation(0, "gethit", false);  // Player2 is busy
    fx->PlayersMovement();
    EXPECT_EQ(fx->Player1->CurrentName(), fx->p1Movement);
    EXPECT_EQ(fx->Player2->CurrentName(), "gethit");  // kept
    Seconds(0.5f);
    EXPECT_EQ(fx->Player1->CurrentName(), fx->p1Movement);
    Seconds(0.6f);  // a second after the score the idle loop is queued, and it follows
    Frames(2);
    EXPECT_EQ(fx->Player1->CurrentName(), fx->p1Idle);
    // Player2 gets back to idle too, although its animation was started here and not by
    // PlayersMovement.
    EXPECT_EQ(fx->Player2->CurrentName(), fx->p2Idle);
    // The idle is a loop: nothing else follows it.
    Seconds(4);
    EXPECT_EQ(fx->Player1->CurrentName(), fx->p1Idle);
}

TEST_F(Characters, BubbleFiresWithEveryBoltAndFloatsAgain) {
    PlayArcade(2);
    fx->BubblePlayerAnimation();
    EXPECT_EQ(fx->BubblePlayer->CurrentName(), fx->BubbleMovement);
    Seconds(1);
    EXPECT_EQ(fx->BubblePlayer->CurrentName(), fx->BubbleIdle);
}

// Each character animation moves the parts visibly away from the idle pose.
TEST_F(Characters, EveryCharacterAnimationHasItsOwnPose) {
    // On a boss level the ordinary players are hidden, so Player1 can be posed here as freely as
    // the two bosses that are not the level's own.
    PlayArcade(3);
    struct Sample {
        Vector3 body;
        float bodyTurn, armTurn;
        Color tint;
    };
    auto sample = [](SkeletonAnimation& p) {
        GameObject* body = p.gameObject()->Find("Body");
        // The arm hangs under the body, so armTurn is measured against the body and does not
        // include the body's own turn.
        GameObject* arm = body->Find("ArmR");
        return Sample{body->localPosition, body->localRotation, arm->localRotation,
                      body->GetComponent<SpriteRenderer>()->color};
    };
    // Boss 1 is the level's own and follows the play; the other two are posed freely.
    for (SkeletonAnimation* who : {fx->Player1.get(), fx->bossPlayer2.get(), fx->bossPlayer3.get()}) {
        ASSERT_NE(who, nullptr);
        SCOPED_TRACE(who->gameObject()->name);
        who->gameObject()->SetActive(true);
        // Hidden characters may sit under an inactive holder, and activating the character alone
        // would not show it. Just the direct parent is switched on; the assertion after it catches
        // anything higher that is still off.
        if (GameObject* holder = who->gameObject()->parent()) holder->SetActive(true);
        ASSERT_TRUE(who->gameObject()->activeInHierarchy());
        who->SetAnimation(0, "gethit", false);
        Frames(3);
        const Sample hit = sample(*who);
        EXPECT_LT(hit.tint.g, 0.7f);  // flushed red
        EXPECT_LT(hit.bodyTurn, -5);
        who->SetAnimation(0, "die", true);
        Seconds(1.5f);
        const Sample dead = sample(*who);
        EXPECT_NEAR(dead.bodyTurn, -90, 1) << who->CurrentName();
        EXPECT_LT(dead.tint.a, 0.5f);
        // Idle follows the death on purpose: the body was left turned by about -90 and faded, so
        // the exact checks for no turn and plain white prove that idle resets both.
        who->SetAnimation(0, "idle", true);
        Frames(1);
        const Sample idle = sample(*who);
        EXPECT_EQ(idle.bodyTurn, 0);
        EXPECT_EQ(idle.tint, Color::White());
        // A small allowance instead of zero, since the idle pose itself moves the body a little.
        EXPECT_LT(std::fabs(idle.body.y), 0.05f);
        who->SetAnimation(0, "attack", false);
        Seconds(0.4f);  // the top of the leap
        const Sample attack = sample(*who);
        EXPECT_GT(attack.body.y, 0.25f);
        EXPECT_GT(attack.armTurn, 100);
    }
}

TEST_F(Characters, CharactersAreDrawnFromTheirOwnParts) {
    PlayArcade(2);
    // The name is both the label in a failure and the sprite folder, as in char/player1/body. Boss
    // 2 is examined without being activated, so its parts must have their sprites even while it is
    // not made visible.
    const std::pair<SkeletonAnimation*, std::string> who[] = {
        {fx->Player1.get(), "player1"}, {fx->Player2.get(), "player2"}, {fx->bossPlayer2.get(), "boss2"}};
    for (const auto& [p, name] : who) {
        SCOPED_TRACE(name);
        GameObject* body = p->gameObject()->Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetComponent<SpriteRenderer>()->sprite, Sprites::Get("char/" + name + "/body"));
        EXPECT_EQ(body->Find("Head")->GetComponent<SpriteRenderer>()->sprite,
                  Sprites::Get("char/" + name + "/head"));
        EXPECT_EQ(body->Find("ArmL")->GetComponent<SpriteRenderer>()->sprite,
                  Sprites::Get("char/" + name + "/arm"));
    }
}

TEST_F(Characters, ThePlayBackgroundIsTheOneOfTheLevelsRecord) {
    for (int background : {0, 1, 2, 3}) {
        SCOPED_TRACE(background);
        SetUp();
        DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
        // The record is changed before it is chosen and the scene loaded. PlayArcade would not do
        // here, as it parses the default progress afresh and so replaces the changed record.
        DataLoader::MyData[4]->Background = background;
        PLayerInfo::ChooseArcade(DataLoader::MyData[4]);
        Begin();
        GameObject* bg = Find("Background");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->GetComponent<SpriteRenderer>()->sprite,
                  Sprites::Get("bg/play" + std::to_string(background)));
        TearDown();
    }
}

}  // namespace
}  // namespace effects_test
