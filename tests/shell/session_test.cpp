// The game session: every class-wide value lives in it, ResetEngine() puts all of them back, and
// so two games run one after the other in one process play exactly alike, whatever the first
// one (or a test that forgot to tidy up) left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/grib_manager.h"
#include "board/play_session.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/supporter.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/scene_actions.h"
#include "rules/timer.h"
#include "services/ad_controller.h"
#include "shell/app.h"
#include "shell/autoplay/autoplay.h"
#include "shell/button_action_controller.h"
#include "shell/music_switch.h"
#include "shell/sound_music_button_controll.h"
#include "sound/sound_controller.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole game in this process, as main() does, with a fresh data directory, and returns
// what it printed.
std::string PlayInProcess(int level, int seed) {
    const fs::path data = fs::temp_directory_path() / ("tormalin-session-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::vector<std::string> words = {
        "tormalin", "--headless",         "--autoplay", "--level",    std::to_string(level),
        "--seed",   std::to_string(seed), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStdout();
    const int rc = shell::RunApp(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    fs::remove_all(data);
    EXPECT_EQ(rc, 0) << out;
    return out;
}

// Leaves every value of the session changed, as a game left running or a careless test would.
// The instance pointers point at a dummy that is never used.
int dummy = 0;
template <class T>
T* Fake() {
    return reinterpret_cast<T*>(&dummy);
}
void Scribble(bool pointers) {
    engine::Time::deltaTime = engine::Time::unscaledDeltaTime = engine::Time::smoothDeltaTime = 0.5f;
    engine::Time::timeScale = 0.25f;
    engine::Time::time = engine::Time::unscaledTime = 100;
    engine::Time::frameCount = 99;
    GameController::DROP_SPEED = 1;
    GameController::DROP_DELAY = 3;
    GameController::CellNotEmpty = 5;
    GameController::isShowStar = true;
    Timer::GameTime = 3;
    CameraMovement::StarPointMoveIndex = 7;
    CameraMovement::movement = CameraMovement::setstate = true;
    DataLoader::MyData.resize(3);
    DataLoader::enableclick = true;
    PLayerInfo::MapPlayer = std::make_shared<Player>();
    PLayerInfo::MODE = PLayerInfo::MODE_ARCADE;
    PLayerInfo::BACKGROUND = 2;
    // The bot's touches would go nowhere.
    autoplay::AutoplayDriver::touchSink = [](const engine::InputEvent&) {};
    if (!pointers) return;
    SoundController::Sound = Fake<SoundController>();
    MusicController::Music = Fake<MusicController>();
    AdController::controller = Fake<AdController>();
    InGameFBAd::instance = Fake<InGameFBAd>();
    CameraMovement::mcamera = Fake<CameraMovement>();
    DataLoader::Data = Fake<DataLoader>();
    SceneActions::live = Fake<SceneActions>();
    PLayerInfo::Info = Fake<PLayerInfo>();
    GribManager::cell = Fake<GribManager>();
    GameController::action = Fake<GameController>();
    Supporter::sp = Fake<Supporter>();
    JewelSpawner::spawn = Fake<JewelSpawner>();
    Timer::timer = Fake<Timer>();
    EffectSpawner::effect = Fake<EffectSpawner>();
    ButtonActionController::Click = Fake<ButtonActionController>();
    SoundMusicButtonControll::live = Fake<SoundMusicButtonControll>();
    MusicSwitch::live = Fake<MusicSwitch>();
}

TEST(GameSession, ResetPutsEveryClassWideValueBack) {
    Scribble(true);
    engine::ResetEngine();
    EXPECT_EQ(engine::Time::deltaTime, 0);
    EXPECT_EQ(engine::Time::unscaledDeltaTime, 0);
    EXPECT_EQ(engine::Time::smoothDeltaTime, 0);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(engine::Time::time, 0);
    EXPECT_EQ(engine::Time::unscaledTime, 0);
    EXPECT_EQ(engine::Time::frameCount, 0);
    EXPECT_EQ(GameController::DROP_SPEED, 8.0f);
    EXPECT_EQ(GameController::DROP_DELAY, 0.5f);
    EXPECT_EQ(GameController::CellNotEmpty, 0);
    EXPECT_FALSE(GameController::isShowStar);
    EXPECT_EQ(Timer::GameTime, Timer::MAX_TIME);
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, -1);
    EXPECT_FALSE(CameraMovement::movement);
    EXPECT_FALSE(CameraMovement::setstate);
    EXPECT_TRUE(DataLoader::MyData.empty());
    EXPECT_FALSE(DataLoader::enableclick);
    EXPECT_EQ(PLayerInfo::MapPlayer, nullptr);
    EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
    EXPECT_EQ(PLayerInfo::BACKGROUND, 0);
    EXPECT_FALSE(autoplay::AutoplayDriver::touchSink);
    EXPECT_FALSE(playSession.shownInstruction);
    const std::vector<const void*> instances = {SoundController::Sound,
                                                MusicController::Music,
                                                AdController::controller,
                                                InGameFBAd::instance,
                                                CameraMovement::mcamera,
                                                DataLoader::Data,
                                                SceneActions::live,
                                                PLayerInfo::Info,
                                                GribManager::cell,
                                                GameController::action,
                                                Supporter::sp,
                                                JewelSpawner::spawn,
                                                Timer::timer,
                                                EffectSpawner::effect,
                                                ButtonActionController::Click,
                                                SoundMusicButtonControll::live,
                                                MusicSwitch::live};
    for (size_t i = 0; i < instances.size(); ++i) EXPECT_EQ(instances[i], nullptr) << "instance " << i;
    // The shell's wiring is not game state: the play scene can still make its scene actions.
    EXPECT_NE(SceneActions::makeIn, nullptr);
}

// A star level and a boss level, each played twice in one process with leftovers in between.
TEST(GameSession, TwoGamesInOneProcessPlayAlike) {
    for (const int level : {24, 3}) {
        const std::string first = PlayInProcess(level, 5);
        const nlohmann::json played = nlohmann::json::parse(first, nullptr, false);
        ASSERT_TRUE(played.is_object()) << first;
        // The bot really played: a game that never started would be alike both times too.
        EXPECT_GT(played.value("moves", 0), 0) << first;
        Scribble(false);
        const std::string second = PlayInProcess(level, 5);
        EXPECT_EQ(first, second) << "level " << level;
    }
}

}  // namespace
