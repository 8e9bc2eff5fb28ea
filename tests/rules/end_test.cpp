// The end of a level: the win screen's score, stars and save, the lose screen, the interstitial
// rule, the end-screen controls and the level ending only once.
#include "progress/camera_movement.h"
#include "rules/win_ui.h"
#include "rules_fixture.h"

using namespace rules_test;
using P = Timer::GameState;

// Adds the real win and lose screens to the hidden panels that the base fixture has already handed
// to Timer, so ending a level through the timer opens the same screen objects the tests read.
class EndOfLevel : public RulesScene {
  protected:
    void SetUp() override {
        RulesScene::SetUp();
        winUi = panels["WinUI"]->AddComponent<WinUI>();
        loseUi = panels["LoseUI"]->AddComponent<LoseUI>();
    }
    // Wins with `score` points and `seconds` left and lets the win screen run.
    void WinWith(int score, int seconds) {
        // Score and clock have to be set before Win(), because the result is worked out and stored
        // at that moment; the clock moving afterwards no longer changes it.
        info->Score = score;
        Timer::GameTime = seconds;
        timer->Win();
        // 8.1 s is 486 frames; the screen opens 8 s (480 frames) after the win, so six frames are
        // left for it to fill its fields.
        RunSeconds(8.1f);
    }
    WinUI* winUi = nullptr;
    LoseUI* loseUi = nullptr;
};

TEST(WinScreen, StarThresholds) {
    // The pairs sit on both sides of each limit: 59999 gives one star and 60000 two, 79999 two and
    // 80000 three. A win with 0 points still earns one star.
    const std::pair<int, int> cases[] = {{59999, 1}, {60000, 2}, {79999, 2}, {80000, 3}, {0, 1}};
    for (auto [score, stars] : cases) {
        // getGameStar also writes the stars into the chosen player, so each case gets a fresh one
        // and no result of the case before can show through.
        PLayerInfo::MapPlayer = std::make_shared<Player>();
        WinUI ui;
        EXPECT_EQ(ui.getGameStar(score), stars) << score;
        EXPECT_EQ(PLayerInfo::MapPlayer->Stars, stars);
    }
    // This test runs without the fixture, whose TearDown would otherwise drop the shared player.
    PLayerInfo::MapPlayer.reset();
}

TEST_F(EndOfLevel, TimeBonusStarsSaveAndUnlock) {
    PlayArcade(5);
    // Each second left is worth 500 points: 45000 + 30 * 500 = 60000, exactly the lower limit of
    // two stars. Without the bonus the level would end with one.
    WinWith(45000, 30);
    EXPECT_TRUE(Shown("WinUI"));
    EXPECT_EQ(winUi->playerScore, 60000);
    EXPECT_EQ(winUi->star, 2);
    EXPECT_TRUE(winUi->saved);
    const PlayerList stored = PlayerUtils().Load();
    // The list counts from 0, so level 5 is entry 4. Entry 5 is level 6, which the win opens, and
    // entry 6 is level 7, which has to stay locked.
    EXPECT_EQ(stored[4]->Stars, 2);
    EXPECT_EQ(stored[4]->HightScore, 60000);
    EXPECT_FALSE(stored[5]->Locked);
    EXPECT_TRUE(stored[6]->Locked);
    // Unlike the list index, this setting holds the level number itself.
    EXPECT_EQ(engine::Settings().GetInt("LevelComplete", 0), 5);
}

// The win is stored the moment it happens: leaving by Home (or the game closing) before the
// win screen opens 8 s later keeps the stars, the best score and the unlock.
TEST_F(EndOfLevel, WinIsStoredAtTheMomentOfTheWinAndTheScreenShowsIt) {
    PlayArcade(1);
    info->Score = 45000;
    Timer::GameTime = 30;
    timer->Win();
    Run(1);
    EXPECT_FALSE(Shown("WinUI"));
    PlayerList stored = PlayerUtils().Load();
    EXPECT_EQ(stored[0]->Stars, 2);
    EXPECT_EQ(stored[0]->HightScore, 60000);
    EXPECT_FALSE(stored[1]->Locked) << "level 2 unlocked at the win";
    EXPECT_EQ(engine::Settings().GetInt("LevelComplete", 0), 1);

    // What the screen shows later is what was stored, even if the clock moved since.
    Timer::GameTime = 50;
    // Working the result out again with 50 s would give 45000 + 50 * 500 = 70000, so a score of
    // 60000 proves that the stored one is shown.
    RunSeconds(8.1f);
    ASSERT_TRUE(Shown("WinUI"));
    // timeBonus holds the seconds left, not the 15000 points they are worth.
    EXPECT_EQ(winUi->timeBonus, 30);
    EXPECT_EQ(winUi->playerScore, 60000);
    EXPECT_EQ(winUi->bestScore, 60000);
    EXPECT_EQ(winUi->star, 2);
    stored = PlayerUtils().Load();
    EXPECT_EQ(stored[0]->HightScore, 60000);
}

TEST_F(EndOfLevel, HomeSoonAfterTheWinKeepsTheNextLevelUnlocked) {
    PlayArcade(1);
    info->Score = 1000;
    Timer::GameTime = 0;
    timer->Win();
    // Six seconds is inside the 8 s before the win screen opens, so the player leaves without
    // having seen it.
    RunSeconds(6);
    timer->Home();
    RunSeconds(1);
    const PlayerList stored = PlayerUtils().Load();
    EXPECT_FALSE(stored[1]->Locked);
    EXPECT_EQ(stored[0]->Stars, 1);
}

TEST_F(EndOfLevel, AWorseReplayKeepsTheStoredStarsAndBest) {
    PlayArcade(5);
    // Puts an earlier, better result on the chosen level before the win.
    PLayerInfo::MapPlayer->Stars = 3;
    PLayerInfo::MapPlayer->HightScore = 90000;
    WinWith(50000, 0);
    // The screen rates this run alone: 50000 with no time left is below 60000, so one star, while
    // the stored entry keeps its three.
    EXPECT_EQ(winUi->star, 1);
    const PlayerList stored = PlayerUtils().Load();
    EXPECT_EQ(stored[4]->Stars, 3);
    EXPECT_EQ(stored[4]->HightScore, 90000);
}

TEST_F(EndOfLevel, GoldStarsShowOneEvery1_7Seconds) {
    PlayArcade(2);
    info->Score = 90000;
    std::vector<engine::GameObject*> gold;
    for (int i = 0; i < 3; ++i) gold.push_back(Panel("gold" + std::to_string(i)));
    // The order of the list is the order in which the stars appear; all three panels start hidden.
    for (auto* g : gold) winUi->Stargold.push_back(g);
    timer->Win();
    RunSeconds(8.1f);
    EXPECT_TRUE(gold[0]->activeSelf());
    EXPECT_FALSE(gold[1]->activeSelf());
    // The first star comes with the screen at about 8 s, the next ones at about 9.7 s and 11.4 s.
    // The checks at 8.1, 9.8 and 11.5 s each fall just after one of them.
    RunSeconds(1.7f);
    EXPECT_TRUE(gold[1]->activeSelf());
    EXPECT_FALSE(gold[2]->activeSelf());
    RunSeconds(1.7f);
    EXPECT_TRUE(gold[2]->activeSelf());
}

TEST_F(EndOfLevel, Level720SavesAndUnlocksNothingAndNextLeavesThePointerUnset) {
    PlayArcade(720);
    WinWith(1000, 10);
    EXPECT_TRUE(winUi->saved);
    EXPECT_EQ(engine::Settings().GetInt("LevelComplete", 0), 720);
    // Level 720 is the last entry, at index 719. Unlocking a next level would need index 720, so
    // the list must neither be read there nor grow.
    EXPECT_EQ(PlayerUtils().Load().size(), 720u);
    timer->Next();
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, -1);
}

TEST_F(EndOfLevel, NextAfterLevel12PointsTheMapAtLevel13) {
    PlayArcade(12);
    timer->Next();
    Run(1);
    EXPECT_EQ(engine::TheEngine().SceneName(), "MapScene");
    // The map pointer counts from 0: index 12 is level 13.
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, 12);
}

TEST_F(EndOfLevel, ClassicLossOnLevel3With2000PointsCounts12000AndStoresTheBest) {
    PLayerInfo::ChooseClassic(3);
    info->Score = 2000;
    timer->Lost();
    RunSeconds(5.1f);
    // The 2000 points of this level are added to 10000, the target of level 2 (2 * 5000).
    EXPECT_EQ(loseUi->playerScore, 12000);
    EXPECT_EQ(engine::Settings().GetInt("classichightscore", 0), 12000);
    // "DATA" holds the arcade progress, which a Classic game must leave alone.
    EXPECT_FALSE(engine::Settings().HasKey("DATA"));
}

TEST_F(EndOfLevel, AnArcadeLossStoresNothing) {
    PlayArcade(4);
    PLayerInfo::MapPlayer->HightScore = 700;
    info->Score = 5000;
    timer->TimeUp();
    RunSeconds(5.1f);
    EXPECT_EQ(loseUi->playerScore, 5000);
    // The old best stays although 5000 beats 700: in Arcade only a win counts.
    EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, 700);
    EXPECT_TRUE(engine::Settings().All().size() <= 1u);  // at most "FirstTime" of the start-up
}

TEST_F(EndOfLevel, InterstitialFromLevel4OnAtEveryEnd) {
    const std::pair<int, int> cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {9, 1}};
    for (auto [level, shown] : cases) {
        PlayArcade(level);
        // All cases share one scene, so each one starts again from the playing state.
        gc->GameState = P::PLAYING;
        RunSeconds(1);  // the interstitial of the last case is closed and a new one loaded
        timer->showFullAds();
        EXPECT_EQ(InterstitialShown(), shown == 1) << level;
        ::ads::CloseShownAdvert();
        Run(2);
    }
}

TEST_F(EndOfLevel, RestartInClassicStartsLevel1) {
    PLayerInfo::ChooseClassic(7);
    timer->Restart();
    Run(1);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
    EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
    EXPECT_EQ(engine::TheEngine().SceneName(), "PlayScene");
}

// A loss is final: a star or a boss hit arriving afterwards must not win or save.
TEST_F(EndOfLevel, NoWinAfterTheLoss) {
    PlayArcade(5);
    timer->TimeUp();
    timer->Win();
    EXPECT_EQ(State(), P::LOST);
    EXPECT_FALSE(gc->isWin);
    // Nine seconds is longer than the 8 s delay of the win screen, so a win that had been queued
    // by mistake would be visible by now.
    RunSeconds(9);
    EXPECT_FALSE(Shown("WinUI"));
    EXPECT_FALSE(engine::Settings().HasKey("DATA"));
}

TEST_F(EndOfLevel, AClassicWinNeverWritesTheArcadeProgress) {
    // The list is filled by hand because PlayArcade is not used here; the last check reads entry 1
    // of it, which must exist and still be locked.
    DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
    PLayerInfo::ChooseClassic(2);
    WinWith(3000, 20);
    EXPECT_TRUE(Shown("WinUI"));
    EXPECT_FALSE(winUi->saved);
    EXPECT_FALSE(engine::Settings().HasKey("DATA"));
    EXPECT_FALSE(engine::Settings().HasKey("LevelComplete"));
    EXPECT_TRUE(DataLoader::MyData[1]->Locked);
}

TEST_F(EndOfLevel, TheLevelEndsOnce) {
    PlayArcade(5);
    timer->Win();
    timer->Win();
    timer->Lost();
    EXPECT_EQ(State(), P::WIN);
    // Long enough for either screen to have opened: the lose screen needs about 5 s and the win
    // screen 8 s.
    RunSeconds(8.1f);
    EXPECT_TRUE(Shown("WinUI"));
    EXPECT_FALSE(Shown("LoseUI"));
}
