#pragma once
// A fixture that runs the game's own scenes headless: a private settings store, the scenes
// registered as the game registers them, frames of 1/60 s stepped by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/time.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "services/ad_providers.h"
#include "services/outside_services.h"
#include "shell/game_setup.h"
#include "sound/clip_bank.h"

namespace testsupport {

class GameScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine();
        engine::Input::Reset();
        engine::Time::timeScale = 1;
        engine::Random::Seed(7);
        clips::SetSynthesise(false);
        engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
        // The outside services keep state of their own across scenes: each test starts anew.
        ads::ResetProviders();
        services::ResetServices();
        backend_ = engine::MakeSdlBackend(true, 480, 800, "test");
        engine::TheEngine().SetBackend(backend_.get());
        shell::InstallGame(engine::TheEngine(), *backend_);
        CameraMovement::StarPointMoveIndex = -1;
        CameraMovement::movement = CameraMovement::setstate = false;
        DataLoader::MyData.clear();
    }
    void TearDown() override {
        engine::ResetEngine();
        backend_.reset();
        engine::InstallSettings(nullptr);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::TheEngine().Frame(1.0f / 60);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static void Enter(const std::string& scene) {
        engine::TheEngine().LoadSceneNow(scene);
        Frames(1);
    }
    // Enters the map and steps until its buttons are made.
    static void EnterMap() {
        Enter("MapScene");
        for (int i = 0; i < 120 && !(DataLoader::Data && DataLoader::Data->Built()); ++i) Frames(1);
        ASSERT_TRUE(DataLoader::Data && DataLoader::Data->Built());
    }
    static void Push(engine::InputEvent::Type type, engine::Vector2 screen) {
        engine::Input::Push({type, screen});
    }
    static void BackKey() { engine::Input::Push({engine::InputEvent::Type::KeyDown, {}}); }
    static engine::GameObject* Find(const std::string& path) {
        return engine::TheEngine().scene().Find(path);
    }
    std::unique_ptr<engine::Backend> backend_;
};

}  // namespace testsupport
