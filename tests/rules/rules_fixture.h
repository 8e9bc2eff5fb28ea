#pragma once
// A small play scene for the play rules: the controllers (play, clock, effects, jewels, cells)
// with a few panels, stepped frame by frame at 1/60 s with a seeded random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/settings_store.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "rules/timer.h"
#include "services/ad_controller.h"
#include "services/ad_providers.h"
#include "services/house_ads.h"

namespace rules_test {

constexpr float kDt = 1.0f / 60.0f;

class RulesScene : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine();
        engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
        engine::Log::SetQuiet(true);
        engine::Random::Seed(1234);
        engine::Time::timeScale = 1;
        engine::TheEngine().RegisterScene("Test", [](engine::Scene&) {});
        engine::TheEngine().RegisterScene("PlayScene", [](engine::Scene&) {});
        engine::TheEngine().RegisterScene("MapScene", [](engine::Scene&) {});
        engine::TheEngine().RegisterScene("HomeScene", [](engine::Scene&) {});
        AdController::controller = nullptr;
        ads::ResetProviders();
        GribManager::cell = nullptr;
        JewelSpawner::spawn = nullptr;
        GameController::action = nullptr;
        Timer::timer = nullptr;
        EffectSpawner::effect = nullptr;
        InGameFBAd::instance = nullptr;
        engine::TheEngine().LoadSceneNow("Test");
        engine::Scene& s = engine::TheEngine().scene();
        ads = s.CreateRoot("AdController")->AddComponent<AdController>();
        gc = s.CreateRoot("GameController")->AddComponent<GameController>();
        timer = s.CreateRoot("Timer")->AddComponent<Timer>();
        fx = s.CreateRoot("EffectSpawner")->AddComponent<EffectSpawner>();
        spawner = s.CreateRoot("JewelSpawner")->AddComponent<JewelSpawner>();
        board = s.CreateRoot("Board");
        spawner->JewelParent = board->CreateChild("Jewels");
        fx->parent = board->CreateChild("Effects");
        noSelect = Panel("NoSelect");
        gc->Block.SetOverlay(noSelect);
        for (const char* name :
             {"PauseUI", "watchAdUI", "WinAnimationUI", "LoseAnimationUI", "WinUI", "LoseUI"})
            panels[name] = Panel(name);
        timer->PauseUI = panels["PauseUI"];
        timer->watchAdUI = panels["watchAdUI"];
        timer->WinAnimationUI = panels["WinAnimationUI"];
        timer->LoseAnimationUI = panels["LoseAnimationUI"];
        timer->WinUI = panels["WinUI"];
        timer->LoseUI = panels["LoseUI"];
        timerText = s.CreateRoot("timerText")->AddComponent<engine::UIText>();
        timer->timerText = timerText;
        info = std::make_unique<PLayerInfo>();
        // No level is read here: the play controller's start-up (which would also start the
        // clock and the combo tick) is stopped, and each test starts what it needs.
        Run(1);
        gc->StopAllCoroutines();
        gc->GameState = GameStates::PLAYING;
        gc->Block.Set(BlockReason::StartUp, false);
        Run(99);
        // Cells are made by the tests themselves (no level file is read here).
        grid = s.CreateRoot("GribManager")->AddComponent<GribManager>();
        (void)engine::Log::TakeRecent();
    }
    void TearDown() override {
        info.reset();
        PLayerInfo::MapPlayer.reset();
        DataLoader::MyData.clear();
        engine::Time::timeScale = 1;
        engine::ResetEngine();
    }

    engine::GameObject* Panel(const std::string& name) {
        engine::GameObject* o = engine::TheEngine().scene().CreateRoot(name);
        o->SetActive(false);
        return o;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::TheEngine().Frame(kDt);
    }
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The first network's interstitial covers the screen.
    [[nodiscard]] bool InterstitialShown() const {
        return ads->interstitialAdMob && ads->interstitialAdMob->State() == ::ads::AdState::Shown;
    }
    // How often the random help has been called, read from its log line.
    int DestroyRandomCalls() {
        for (auto& l : engine::Log::TakeRecent()) seen_.push_back(l);
        return static_cast<int>(std::count(seen_.begin(), seen_.end(), std::string("Destroy Random")));
    }
    std::vector<std::string> seen_;
    [[nodiscard]] bool Shown(const std::string& name) { return panels[name]->activeSelf(); }
    [[nodiscard]] int State() const { return gc->GameState; }
    [[nodiscard]] static bool Logged(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

    // Cells: every column from row `lowest[x]` up to the top row (no cells in a column with 9).
    void MakeCells(const std::vector<int>& lowest) {
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = lowest[x]; y < kBoardHeight; ++y) {
                engine::GameObject* o = board->CreateChild("Cell");
                grid->GribCellObj[x][y] = o->AddComponent<CellObj>();
            }
    }
    JewelObj* MakeJewel(int x, int y, int type = 0) {
        engine::GameObject* o = spawner->JewelParent->CreateChild("Jewel");
        o->CreateChild("Render");
        o->localPosition = engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0);
        JewelObj* j = o->AddComponent<JewelObj>();
        j->jewel.JewelType = type;
        j->jewel.JewelPosition = engine::Vector2(static_cast<float>(x), static_cast<float>(y));
        spawner->JewelGrib[x][y] = o;
        spawner->JewelGribScript[x][y] = j;
        return j;
    }
    // Arcade play of `level`, the entry of a full default progress list.
    void PlayArcade(int level) {
        DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
        PLayerInfo::ChooseArcade(DataLoader::MyData[level - 1]);
    }

    AdController* ads = nullptr;
    GameController* gc = nullptr;
    Timer* timer = nullptr;
    EffectSpawner* fx = nullptr;
    JewelSpawner* spawner = nullptr;
    GribManager* grid = nullptr;
    engine::GameObject* board = nullptr;
    engine::GameObject* noSelect = nullptr;
    engine::UIText* timerText = nullptr;
    std::map<std::string, engine::GameObject*> panels;
    std::unique_ptr<PLayerInfo> info;
};

}  // namespace rules_test
