// What keeps the finger off the board: every panel and sequence holds its own reason, the
// overlay shows while any holds, the back key closes the panel on top, and the clock counts
// whenever the board takes touches.
#include "match/board_block.h"
#include "match_fixture.h"
#include "platform/ui.h"
#include "rules/star_move.h"
#include "services/ad_controller.h"

namespace matchtest {
namespace {

TEST(BoardBlockReasons, OverlayShowsWhileAnyReasonHolds) {
    engine::ResetEngine();
    engine::TheEngine().RegisterScene("Test", [](engine::Scene&) {});
    engine::TheEngine().LoadSceneNow("Test");
    engine::GameObject* overlay = engine::TheEngine().scene().CreateRoot("NoSelect");
    BoardBlock block;
    block.SetOverlay(overlay);
    EXPECT_FALSE(overlay->activeSelf()) << "nothing holds yet";

    // A panel's reason is held once however often it is shown.
    block.Set(BlockReason::Pause, true);
    block.Set(BlockReason::Pause, true);
    block.Set(BlockReason::Offer, true);
    block.Set(BlockReason::Pause, false);
    EXPECT_TRUE(overlay->activeSelf()) << "the offer still holds";
    block.Set(BlockReason::Offer, false);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(block.Blocked());

    // A sequence's reason counts: two overlapping sweeps need two releases.
    block.Hold(BlockReason::Sweep);
    block.Hold(BlockReason::Sweep);
    block.Release(BlockReason::Sweep);
    EXPECT_TRUE(block.Holds(BlockReason::Sweep));
    block.Release(BlockReason::Sweep);
    block.Release(BlockReason::Sweep);  // one too many: ignored, not owed by the next hold
    EXPECT_FALSE(overlay->activeSelf());
    block.Hold(BlockReason::Sweep);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(block.Describe(), "sweep");
    engine::ResetEngine();
}

TEST(BoardBlockReasons, BackKeyOrderOfOpenPanels) {
    BoardBlock block;
    EXPECT_FALSE(block.TopPanel());
    block.Hold(BlockReason::Redeal);
    block.Set(BlockReason::LevelEnd, true);
    EXPECT_FALSE(block.TopPanel()) << "sequences are no panels the back key closes";
    block.Set(BlockReason::Pause, true);
    EXPECT_EQ(block.TopPanel(), BlockReason::Pause);
    block.Set(BlockReason::Popup, true);
    EXPECT_EQ(block.TopPanel(), BlockReason::Popup);
    block.Set(BlockReason::Instruction, true);
    EXPECT_EQ(block.TopPanel(), BlockReason::Instruction);
    block.Set(BlockReason::Offer, true);
    EXPECT_EQ(block.TopPanel(), BlockReason::Offer);
    EXPECT_EQ(block.Describe(), "pause+offer+pop-up+instruction+re-deal+level end");
}

// The real play scene; every frame checks that the overlay shows exactly while a reason holds
// and that a board taking touches has a counting clock.
class Panels : public MatchTest {
  protected:
    // Starts Arcade `level` on a full board and steps `frames` frames (the start-up takes 90).
    void Begin(int level, int frames) {
        const std::filesystem::path file = dir_ / std::to_string(level);
        std::ofstream out(file);
        for (int r = 0; r < 9; ++r) out << "1\t1\t1\t1\t1\t1\t1\n";
        out.close();
        engine::Resources::Override("Maps/" + std::to_string(level), file.string());
        DataLoader::MyData = PlayerUtils().Load();
        PLayerInfo::ChooseArcade(DataLoader::MyData[level - 1]);
        engine::TheEngine().LoadSceneNow("PlayScene");
        Checked(frames);
        ASSERT_TRUE(GribManager::cell && GribManager::cell->LoadError.empty());
    }
    void Checked(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1);
            const BoardBlock& block = GC().Block;
            ASSERT_EQ(block.Overlay()->activeSelf(), block.Blocked()) << block.Describe();
            if (block.Blocked()) continue;
            ASSERT_EQ(GC().GameState, Timer::GameState::PLAYING) << "frame " << engine::Time::frameCount;
            ASSERT_FALSE(AdController::controller && AdController::controller->isRewardAd);
            ASSERT_GT(engine::Time::timeScale, 0);
            ASSERT_TRUE(Timer::timer->TimerRoutine.Valid()) << "the clock has started";
        }
    }
    void CheckedSeconds(float s) { Checked(static_cast<int>(s * 60.0f + 0.5f)); }
    void Back() {
        engine::Input::Push({engine::InputEvent::Type::KeyDown, {}});
        Checked(1);
    }
    static void Click(const std::string& button) {
        engine::Button* b = engine::FindButton(button);
        ASSERT_NE(b, nullptr) << button;
        b->Click();
    }
    static bool Blocked() { return GC().Block.Blocked(); }
    static bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }
    // The clock goes down over the next second of play.
    bool ClockCounts() {
        const int before = Timer::GameTime;
        CheckedSeconds(1.05f);
        return Timer::GameTime < before;
    }
};

TEST_F(Panels, BackKeyClosesTheOfferWithoutPausingThenPausesAndResumes) {
    Begin(4, 100);
    Click("ShowWatchVid");
    Checked(1);
    ASSERT_TRUE(Shown(Timer::timer->watchAdUI));
    EXPECT_TRUE(Blocked());
    EXPECT_FALSE(ClockCounts()) << "the offer stops the clock";

    Back();
    EXPECT_FALSE(Shown(Timer::timer->watchAdUI));
    EXPECT_FALSE(Shown(Timer::timer->PauseUI)) << "closing the offer does not dim into the pause panel";
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(ClockCounts());

    Back();
    EXPECT_TRUE(Shown(Timer::timer->PauseUI));
    EXPECT_EQ(GC().GameState, Timer::GameState::PAUSE);
    EXPECT_TRUE(Blocked());
    Back();
    EXPECT_FALSE(Shown(Timer::timer->PauseUI));
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(ClockCounts());
}

TEST_F(Panels, OfferOpenedDuringTheStartUpKeepsTheBoardBlockedAfterIt) {
    Begin(4, 30);
    Click("ShowWatchVid");
    CheckedSeconds(2);
    EXPECT_TRUE(Shown(Timer::timer->watchAdUI));
    EXPECT_TRUE(Blocked()) << GC().Block.Describe();
    EXPECT_FALSE(GC().Block.Holds(BlockReason::StartUp));
    Click("HideWatchVid");
    Checked(1);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(ClockCounts());
}

TEST_F(Panels, FirstLevelPopupOutlastsAPauseAndTheBackKeyClosesIt) {
    engine::Settings().DeleteKey("FirstTime");
    Begin(1, 100);
    ASSERT_TRUE(Shown(GC().FirstLevelPopup));
    EXPECT_TRUE(Blocked());
    Click("Pause");
    Checked(1);
    Click("Resume");
    Checked(1);
    EXPECT_TRUE(Shown(GC().FirstLevelPopup));
    EXPECT_TRUE(Blocked()) << "the pop-up still covers the board";

    Back();
    EXPECT_FALSE(Shown(GC().FirstLevelPopup));
    EXPECT_FALSE(Shown(Timer::timer->PauseUI));
    EXPECT_FALSE(Blocked());
}

TEST_F(Panels, SweepEndingAfterTheLossLeavesTheBoardBlocked) {
    Begin(4, 100);
    GC().StartCoroutine(GC().DestroyType(0, {}));
    Checked(2);
    Timer::timer->Lost();
    CheckedSeconds(0.5f);
    EXPECT_EQ(GC().GameState, Timer::GameState::LOST);
    EXPECT_TRUE(Blocked());
    EXPECT_TRUE(GC().Block.Holds(BlockReason::LevelEnd));
}

TEST_F(Panels, OverlappingSweepsBlockUntilTheLastEnds) {
    Begin(4, 100);
    GC().StartCoroutine(GC().DestroyType(0, {}));
    Checked(6);
    GC().StartCoroutine(GC().DestroyType(1, {}));
    Checked(8);  // the first has ended (0.2 s), the second has not
    EXPECT_TRUE(Blocked());
    CheckedSeconds(0.2f);
    EXPECT_FALSE(GC().Block.Holds(BlockReason::Sweep));
}

TEST_F(Panels, BackKeyTwiceDuringARedealKeepsTheBoardBlockedUntilTheDealEnds) {
    Begin(4, 100);
    Rows r(9, ". . . . . . .");  // the filler pattern holds no move
    r[8] = "- . . . . . .";
    Place(r);
    GC().dropjewel();
    CheckedSeconds(1.2f);  // refill, then its move check starts the re-deal
    ASSERT_TRUE(GC().Block.Holds(BlockReason::Redeal));
    Back();
    EXPECT_EQ(GC().GameState, Timer::GameState::PAUSE);
    Back();
    EXPECT_EQ(GC().GameState, Timer::GameState::PLAYING);
    EXPECT_TRUE(Blocked()) << "the deal is not done";
    CheckedSeconds(2.5f);
    EXPECT_FALSE(Blocked()) << GC().Block.Describe();
    EXPECT_TRUE(Supporter::sp->isNoMoreMove());
}

TEST_F(Panels, StarInstructionClosesByBackKeyBeforeTheOfferUnderIt) {
    Begin(4, 100);
    Click("ShowWatchVid");
    Checked(1);
    // The instruction opens while the offer is up (a cascade brought the star in).
    GC().GameState = Timer::GameState::PLAYING;
    StarMove* move = engine::TheEngine().scene().Find("StarEffect")->GetComponent<StarMove>();
    ASSERT_NE(move, nullptr);
    move->FinishAnim();
    Checked(2);
    ASSERT_TRUE(StarMove::InstructionShown());
    Back();
    EXPECT_FALSE(Shown(Timer::timer->watchAdUI)) << "the offer is drawn on top and closes first";
    EXPECT_TRUE(StarMove::InstructionShown());
    Back();
    EXPECT_FALSE(StarMove::InstructionShown());
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(ClockCounts());
}

}  // namespace
}  // namespace matchtest
