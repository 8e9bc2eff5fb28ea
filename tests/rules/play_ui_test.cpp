// The play scene's panels and HUD build over the real play scene and answer their controls.
#include "platform/ui.h"
#include "rules_fixture.h"
#include "shell/scenes/play_scene_ui.h"
#include "shell/scenes/scenes.h"

using namespace rules_test;

// Loads the scene with the builder the game uses instead of the small fixture scene, then presses
// the real Pause button. Without a fixture, the test sets up the engine, settings and shared
// pointers itself and has to clear them again at the end.
TEST(PlaySceneUi, PanelsStartHiddenAndPauseOpensThePausePanel) {
    engine::ResetEngine();
    engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
    engine::Log::SetQuiet(true);
    // These pointers outlive a scene, so they are cleared before loading; the new scene must not
    // meet objects of an earlier test.
    AdController::controller = nullptr;
    GribManager::cell = nullptr;
    JewelSpawner::spawn = nullptr;
    DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
    PLayerInfo::ChooseArcade(DataLoader::MyData[2]);  // a boss level
    engine::TheEngine().RegisterScene("PlayScene", scenes::BuildPlayScene);
    engine::TheEngine().RegisterScene("HomeScene", [](engine::Scene&) {});
    engine::TheEngine().LoadSceneNow("PlayScene");
    engine::GameObject* pause = engine::TheEngine().scene().Find("PanelCanvas/PauseUI");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->activeSelf());
    ASSERT_NE(Timer::timer, nullptr);
    // No frame has run yet, so the start-up has not brought the game into play; the state is set
    // by hand before the button is pressed.
    GameController::action->GameState = Timer::GameState::PLAYING;
    engine::Button* b = engine::FindButton("Pause");
    ASSERT_NE(b, nullptr);
    b->Click();
    EXPECT_TRUE(pause->activeSelf());
    // The time scale is shared by all tests, so it is put back after the pause.
    engine::Time::timeScale = 1;
    DataLoader::MyData.clear();
    PLayerInfo::MapPlayer.reset();
    engine::ResetEngine();
}

// Level 3 is a boss level with 90 seconds: the clock reads 1:30 through the start-up, before
// its first tick, instead of the 4:30 of an ordinary level.
TEST(PlaySceneUi, BossClockShowsTheLevelsOwnLimitFromTheFirstFrame) {
    engine::ResetEngine();
    engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
    engine::Settings().SetString("FirstTime", "No");
    engine::Log::SetQuiet(true);
    AdController::controller = nullptr;
    GribManager::cell = nullptr;
    JewelSpawner::spawn = nullptr;
    DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
    PLayerInfo::ChooseArcade(DataLoader::MyData[2]);
    engine::TheEngine().RegisterScene("PlayScene", scenes::BuildPlayScene);
    engine::TheEngine().RegisterScene("HomeScene", [](engine::Scene&) {});
    engine::TheEngine().LoadSceneNow("PlayScene");
    // 80 frames are about 1.3 s. The text is checked in each of them, so even one frame with the
    // wrong limit fails.
    for (int frame = 1; frame <= 80; ++frame) {
        engine::TheEngine().Frame(kDt);
        // Stops the test before the next line would read through a null pointer.
        ASSERT_TRUE(Timer::timer && Timer::timer->timerText);
        ASSERT_EQ(Timer::timer->timerText->text, "1:30") << "frame " << frame;
    }
    DataLoader::MyData.clear();
    PLayerInfo::MapPlayer.reset();
    engine::ResetEngine();
}
