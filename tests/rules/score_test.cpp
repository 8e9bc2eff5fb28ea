// Score of removed jewels, combos, the energy bar and its rewards, and the Classic score bar.
#include "rules_fixture.h"

using namespace rules_test;
using P = Timer::GameState;

// Adds an empty energy bar and starts the combo clock by hand, because the base fixture stops the
// start-up that would have started it. Without that clock the combo count would not run out.
class Score : public RulesScene {
  protected:
    void SetUp() override {
        RulesScene::SetUp();
        fx->StartCoroutine(fx->ComboTick());
        energy = engine::TheEngine().scene().CreateRoot("Energy")->AddComponent<engine::UIImage>();
        energy->fillAmount = 0;
        fx->Energy = energy;
    }
    // One resolved list of `n` jewels: counted at once, scored 0.2 s later.
    void ScoreList(int n) {
        // The combo goes up once for the whole list, while ScoreInc is called once for each jewel,
        // so the jewels of one list all score at the same rate.
        fx->ComBoInc();
        RunSeconds(0.2f);
        for (int i = 0; i < n; ++i) fx->ScoreInc({});
        Run(1);
        fx->ContinueCombo();
    }
    engine::UIImage* energy = nullptr;
};

TEST_F(Score, CombosCount10Then20Then30AndEndTwoSecondsAfterTheLastJewel) {
    PlayArcade(1);
    // 130 frames are about 2.2 s, longer than the two-second combo window, so the first list
    // starts from no combo.
    Run(130);  // a quiet spell
    ScoreList(3);
    EXPECT_EQ(info->Score, 30);  // the counter was cleared the frame after the list counted
    ScoreList(3);
    // The second list in a row pays 20 a jewel, 3 * 20 = 60, and the third pays 3 * 30 = 90.
    EXPECT_EQ(info->Score, 30 + 60);
    ScoreList(3);
    EXPECT_EQ(info->Score, 30 + 60 + 90);
    RunSeconds(1.5f);
    ScoreList(3);  // still inside the window: the count goes on
    // 1.5 s does not break the combo, so the fourth list pays 3 * 40 = 120.
    EXPECT_EQ(info->Score, 180 + 120);
    RunSeconds(2.1f);
    ScoreList(3);
    // After 2.1 s the combo is over and a jewel is worth 10 again.
    EXPECT_EQ(info->Score, 300 + 30);
}

TEST_F(Score, ArcadePointsOnlyInPlayButTheBarAlwaysFills) {
    PlayArcade(1);
    gc->GameState = P::LOST;
    fx->ScoreInc({});
    EXPECT_EQ(info->Score, 0);
    EXPECT_EQ(fx->ThunderCount, 1);
    Run(10);
    // One jewel is 1/21 of the bar, and the bar moves there over several frames.
    EXPECT_NEAR(energy->fillAmount, 1.0f / 21, 1e-4);
    Run(5);
    EXPECT_FALSE(fx->isEnergyInc);
}

TEST_F(Score, The21stJewelDischargesTheBarAndThe32ndAddsAPower) {
    PlayArcade(1);
    for (int i = 0; i < 20; ++i) fx->ScoreInc({});
    EXPECT_EQ(DestroyRandomCalls(), 0);
    fx->ScoreInc({});
    EXPECT_EQ(DestroyRandomCalls(), 1);
    EXPECT_EQ(fx->ThunderCount, 0);
    EXPECT_EQ(energy->fillAmount, 0);
    // The power counter is not cleared by the discharge: 21 + 10 = 31 jewels are still too few,
    // and the next one, the 32nd, adds the power and sets it back to 0.
    for (int i = 0; i < 10; ++i) fx->ScoreInc({});
    EXPECT_FALSE(gc->isAddPower);
    fx->ScoreInc({});
    EXPECT_TRUE(gc->isAddPower);
    EXPECT_EQ(fx->PowerCount, 0);
}

TEST_F(Score, ABossLevelNeverDischargesAndTheBarWraps) {
    PlayArcade(3);
    gc->isBossLevel = true;
    for (int i = 0; i < 21; ++i) {
        fx->ScoreInc({});
        Run(12);
    }
    EXPECT_EQ(DestroyRandomCalls(), 0);
    // With a boss there is no discharge, so the count stays at 21 instead of going back to 0; only
    // the picture of the bar starts again.
    EXPECT_EQ(fx->ThunderCount, 21);
    EXPECT_NEAR(energy->fillAmount, 0, 1e-3);  // full after 21, then back to empty
}

TEST_F(Score, ClassicBarFillsTenAFrameAndLevelsUpIntoTarget10000) {
    PLayerInfo::ChooseClassic(1);
    auto* bar = engine::TheEngine().scene().CreateRoot("Timebar")->AddComponent<engine::UIImage>();
    timer->Timebar = bar;
    info->Score = 4900;
    timer->ScoreBarProcess(30);
    // The first ten points are added at once and the other twenty over the next two frames; the
    // third frame has nothing left to add.
    EXPECT_EQ(info->Score, 4910);
    Run(3);
    EXPECT_EQ(info->Score, 4930);
    EXPECT_NEAR(bar->fillAmount, 4930.0f / 5000, 1e-4);
    // 4930 + 200 would pass the target of level 1, so the bar has to stop at 5000.
    timer->ScoreBarProcess(200);
    Run(30);
    EXPECT_EQ(info->Score, 5000);
    fx->ScoreInc({});  // scored at the target: the next Classic level
    EXPECT_EQ(State(), P::WIN);
    EXPECT_EQ(info->Score, 5000);
    RunSeconds(1.1f);
    EXPECT_EQ(engine::TheEngine().SceneName(), "PlayScene");
    ASSERT_TRUE(PLayerInfo::MapPlayer);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 2);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level * Timer::ClassicBaseScore, 10000);
}

TEST_F(Score, ClassicBarStopsWhilePausedAndKeepsThePoints) {
    PLayerInfo::ChooseClassic(1);
    timer->ScoreBarProcess(100);
    Run(2);
    timer->Pause();
    const int atPause = info->Score;
    Run(20);
    EXPECT_EQ(info->Score, atPause);
    EXPECT_FALSE(timer->startplus);
    timer->Resume();
    fx->ScoreInc({});
    Run(30);
    // 100 points from before the pause plus 10 for the one jewel after it: what was still waiting
    // when the game paused is not lost.
    EXPECT_EQ(info->Score, 110);
}
