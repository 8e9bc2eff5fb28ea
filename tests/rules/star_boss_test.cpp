// The star objective, the star instruction and the boss.
#include "platform/skeleton.h"
#include "rules/star_move.h"
#include "rules_fixture.h"

using namespace rules_test;
using P = Timer::GameState;

using Star = RulesScene;

TEST_F(Star, EntersTheHighestRowWithCells) {
    // Cells only in columns 2..4.
    MakeCells({9, 9, 0, 0, 0, 9, 9});
    std::map<int, int> seen;
    // The column is drawn at random. Sixty draws make it all but impossible to miss one of the
    // three columns, and the fixed seed makes each run the same.
    for (int i = 0; i < 60; ++i) {
        gc->ShowStar();
        ASSERT_TRUE(gc->JewelStar);
        const engine::Vector2 p = gc->JewelStar->jewel.JewelPosition;
        EXPECT_EQ(p.y, 8);
        seen[static_cast<int>(p.x)]++;
        engine::Destroy(gc->JewelStar->gameObject());
        // Lets the destroyed star leave the scene before the next one is made.
        Run(1);
    }
    EXPECT_EQ(seen.size(), 3u);
    for (auto [x, n] : seen) EXPECT_TRUE(x >= 2 && x <= 4) << x;
}

TEST_F(Star, ReplacesTheJewelOfItsCellWithoutScoring) {
    MakeCells({0, 0, 0, 0, 0, 0, 0});
    JewelObj* old = MakeJewel(3, 8);
    // The old jewel carries a power, so a removal that treated it as a matched jewel could show up
    // in the score.
    old->jewel.JewelPower = GameController::Power::BOOM;
    spawner->SpawnStar({3, 8});
    Run(1);
    EXPECT_EQ(info->Score, 0);
    // The cell must now point at the star; a leftover pointer to the old jewel would break later
    // moves.
    EXPECT_EQ(spawner->JewelGribScript[3][8].get(), gc->JewelStar.get());
    EXPECT_EQ(gc->JewelStar->jewel.JewelType, 99);
}

TEST_F(Star, WinsInTheLowestCellOfItsOwnColumn) {
    // Column 4 starts at row 2; column 0 reaches row 0.
    MakeCells({0, 0, 0, 0, 2, 0, 0});
    PlayArcade(2);
    // Row 3 is one above the lowest cell of column 4, so the star has not arrived yet.
    spawner->SpawnStar({4, 3});
    gc->WinChecker();
    EXPECT_FALSE(gc->isWin);
    // Row 2 is the end of this column although column 0 goes down to row 0, so the goal row has to
    // be looked up for each column.
    gc->JewelStar->jewel.JewelPosition = {4, 2};
    gc->WinChecker();
    EXPECT_TRUE(gc->isWin);
    EXPECT_EQ(State(), P::WIN);
}

TEST_F(Star, NoWinWhenTheStarLandsAfterTheLoss) {
    MakeCells({0, 0, 0, 0, 0, 0, 0});
    PlayArcade(2);
    // The star already lies in the lowest cell of its column and would win at the next check; only
    // the loss before it prevents that.
    spawner->SpawnStar({1, 0});
    timer->TimeUp();
    gc->WinChecker();
    EXPECT_FALSE(gc->isWin);
    EXPECT_EQ(State(), P::LOST);
}

TEST_F(Star, HelpUnderTheStarPicksAJewelBelowOrTheStarItself) {
    MakeCells({0, 0, 0, 0, 0, 0, 0});
    spawner->SpawnStar({2, 0});
    // Nothing lies below row 0, so the help falls back to the star's own cell.
    EXPECT_EQ(gc->posUnderStar(), engine::Vector2(2, 0));
    engine::Destroy(gc->JewelStar->gameObject());
    Run(1);
    MakeJewel(2, 1);
    spawner->SpawnStar({2, 3});
    // Of the cells below the star only row 1 holds a jewel. Asking ten times shows that the empty
    // cells in rows 0 and 2 are not picked.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(gc->posUnderStar(), engine::Vector2(2, 1));
}

// Prepares the fly-in before any star exists: the effect gets its instruction panel, is hidden and
// is handed to the spawner, and only then is the star spawned. SpawnStar starts the fly-in, so it
// has to come last.
class Instruction : public RulesScene {
  protected:
    void SetUp() override {
        RulesScene::SetUp();
        MakeCells({0, 0, 0, 0, 0, 0, 0});
        instruction = Panel("Instruction");
        effect = engine::TheEngine().scene().CreateRoot("StarEffect");
        move = effect->AddComponent<StarMove>();
        move->Instruction = instruction;
        effect->SetActive(false);
        spawner->StarEffect = effect;
        spawner->SpawnStar({3, 8});
    }
    engine::GameObject* instruction = nullptr;
    engine::GameObject* effect = nullptr;
    StarMove* move = nullptr;
};

TEST_F(Instruction, OpensAfterTheFlyInAndPausesTheGame) {
    engine::GameObject* star = gc->JewelStar->gameObject();
    // The star's own picture stays hidden while the effect flies in and takes over when it lands.
    EXPECT_FALSE(star->Child(0)->activeSelf());
    RunSeconds(1.8f);
    EXPECT_TRUE(star->Child(0)->activeSelf());
    EXPECT_TRUE(instruction->activeSelf());
    EXPECT_EQ(State(), P::PAUSE);
    // The instruction stops game time, so closing it has to restore both the state and the time
    // scale.
    EXPECT_EQ(engine::Time::timeScale, 0);
    StarMove::CloseInstructionPanel();
    EXPECT_FALSE(instruction->activeSelf());
    EXPECT_EQ(State(), P::PLAYING);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// The back key resumes in PAUSE: with the instruction open it must close it.
TEST_F(Instruction, BackKeyClosesTheInstruction) {
    RunSeconds(1.8f);
    ASSERT_TRUE(instruction->activeSelf());
    timer->Resume();
    EXPECT_FALSE(instruction->activeSelf());
    // The overlay that blocks selection must go as well, or the board would stay locked after the
    // panel has closed.
    EXPECT_FALSE(noSelect->activeSelf());
    EXPECT_EQ(State(), P::PLAYING);
    EXPECT_EQ(engine::Time::timeScale, 1);
    // Pausing again proves that closing the instruction left nothing behind that keeps Pause from
    // working.
    timer->Pause();
    EXPECT_EQ(State(), P::PAUSE);
}

// Builds a boss fight step by step, and the order matters: the health bar and its text are in
// place before ApplyBossParams fills them, and the skeleton has its clips and is known to the
// effect spawner before HookBoss and the idle animation use it.
class Boss : public RulesScene {
  protected:
    void SetUp() override {
        RulesScene::SetUp();
        PlayArcade(3);
        gc->isBossLevel = true;
        slider = engine::TheEngine().scene().CreateRoot("healthSlider")->AddComponent<engine::Slider>();
        gc->healthSlider = slider;
        gc->healthBarText =
            engine::TheEngine().scene().CreateRoot("healthBarText")->AddComponent<engine::UIText>();
        auto* skel =
            engine::TheEngine().scene().CreateRoot("boss1")->AddComponent<engine::SkeletonAnimation>();
        skel->clips = {{"idle", 1.0f, {}}, {"gethit", 0.4f, {}}, {"attack", 1.5f, {}}, {"die", 1.0f, {}}};
        fx->bossPlayer1 = skel;
        fx->HookBoss();
        boss = skel;
        // Boss 1 with 40 health and 120 seconds on the clock.
        gc->ApplyBossParams(1, 40, 120);
        fx->BossIdleMoveMent();
    }
    engine::Slider* slider = nullptr;
    engine::SkeletonAnimation* boss = nullptr;
};

TEST_F(Boss, ParamsSetHealthBarAndClock) {
    EXPECT_EQ(gc->bossHealth, 40);
    EXPECT_EQ(slider->maxValue, 40);
    EXPECT_EQ(gc->healthBarText->text, "40");
    EXPECT_EQ(Timer::GameTime, 120);
    EXPECT_EQ(fx->bossNumber, 1);
}

TEST_F(Boss, DiesOneSecondAfterTheLastJewelAndOnlyOnce) {
    // A jewel takes one health point, but the hit lands about a second later. 39 hits leave one of
    // the 40 points.
    for (int i = 0; i < 39; ++i) fx->ScoreInc({});
    RunSeconds(1.1f);
    EXPECT_FALSE(gc->isWin);
    EXPECT_EQ(gc->healthOnText, 1);
    fx->ScoreInc({});
    RunSeconds(0.9f);
    EXPECT_FALSE(gc->isWin);
    // 0.9 s was too early for the last hit; 1.1 s in all is past it.
    RunSeconds(0.2f);
    EXPECT_TRUE(gc->isWin);
    EXPECT_EQ(gc->healthBarText->text, "0");
    EXPECT_EQ(boss->CurrentName(), "die");
    (void)engine::Log::TakeRecent();
    for (int i = 0; i < 5; ++i) fx->ScoreInc({});
    RunSeconds(1.2f);
    // The slider counts the damage upwards and stops at its maximum of 40, while the text stays at
    // 0, whatever still hits the dead boss.
    EXPECT_EQ(slider->value, 40);
    EXPECT_EQ(gc->healthOnText, 0);
    // The log was emptied just before these five hits, so a "WIN" line here could only come from a
    // second win.
    EXPECT_FALSE(Logged(engine::Log::TakeRecent(), "WIN"));
    EXPECT_EQ(boss->CurrentName(), "die");
}

TEST_F(Boss, HitsInFlightAfterTheLossWinNothing) {
    // Enough hits to kill the boss, but the time runs out before any of them has landed.
    for (int i = 0; i < 40; ++i) fx->ScoreInc({});
    timer->TimeUp();
    RunSeconds(1.2f);
    EXPECT_FALSE(gc->isWin);
    EXPECT_EQ(State(), P::LOST);
}

TEST_F(Boss, AttackCracksTheGlassAndReturnsToIdle) {
    engine::GameObject* cracks = engine::TheEngine().scene().CreateRoot("Cracks");
    engine::GameObject* crack1 = cracks->CreateChild("boss1Cracked");
    cracks->SetActive(false);
    crack1->SetActive(false);
    fx->boss1Cracked = crack1;
    fx->BossAttackAnimation();
    EXPECT_EQ(boss->CurrentName(), "attack");
    RunSeconds(1.05f);
    // Parent and crack were both switched off, and the attack has to switch on both: a child of a
    // hidden parent would not be seen.
    EXPECT_TRUE(cracks->activeSelf());
    EXPECT_TRUE(crack1->activeSelf());
    RunSeconds(1.0f);
    // 2.05 s after the start the 1.5 s attack clip is over. The cracks stay longer than the clip
    // and are only checked as gone at 2.85 s.
    EXPECT_EQ(boss->CurrentName(), "idle");
    RunSeconds(0.8f);
    EXPECT_FALSE(cracks->activeSelf());
}

TEST_F(Boss, AHitDuringTheAttackCutsItShortWithoutGetHit) {
    fx->BossAttackAnimation();
    fx->HideHitEffect();
    // The hit must not replace the running attack with "gethit".
    EXPECT_EQ(boss->CurrentName(), "attack");
    // 0.55 s is far less than the 1.5 s the attack would take, so idle here means that the hit
    // ended it early.
    RunSeconds(0.55f);
    EXPECT_EQ(boss->CurrentName(), "idle");
}
