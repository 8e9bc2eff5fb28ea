/*
 * Gives the service tests a clean start and control over time. SetUp rebuilds the engine, its
 * settings, the controllers' static pointers, the providers and the services. A test then makes
 * the components it needs, moves time on with Run, RunSeconds or Focus, and reads the result from
 * the log, the placement states or the buttons. Most effects come only as frames run, so step
 * before checking. A fixture that derives from this one calls this SetUp before its own steps.
 */
#pragma once
// A small scene with the advert controllers and the desktop's house adverts, stepped frame by
// frame at 1/60 s with an in-memory settings store.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "services/ad_controller.h"
#include "services/ad_providers.h"
#include "services/house_ads.h"
#include "services/outside_services.h"

namespace services_test {

constexpr float kDt = 1.0f / 60.0f;

class AdScene : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine();
        engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
        engine::Log::SetQuiet(true);
        engine::Time::timeScale = 1;
        // Static pointers outlive the engine reset, so they are cleared by hand; otherwise a test
        // could reach a controller destroyed with the last scene.
        AdController::controller = nullptr;
        InGameFBAd::instance = nullptr;
        MenuFBInterstitial::instance = nullptr;
        ads::ResetProviders();
        services::ResetServices();
        engine::TheEngine().RegisterScene("Test", [](engine::Scene&) {});
        engine::TheEngine().LoadSceneNow("Test");
        (void)engine::Log::TakeRecent();
    }
    void TearDown() override {
        engine::Time::timeScale = 1;
        engine::ResetEngine();
        ads::ResetProviders();
    }
    // The persistent controller, begun and with its first loads done.
    AdController* MakeController(bool admobOn = true, bool facebookOn = true) {
        ctl = engine::TheEngine().scene().CreateRoot("AdController")->AddComponent<AdController>();
        // The switches are set before any frame runs. With no adverts chosen they are left alone,
        // so a test can see what the controller itself set.
        if (!ads::NoAdverts()) {
            ctl->admobOn = admobOn;
            ctl->facebookOn = facebookOn;
        }
        RunSeconds(1);
        return ctl;
    }
    InGameFBAd* MakeInGame() {
        fb = engine::TheEngine().scene().CreateRoot("InGameFBAd")->AddComponent<InGameFBAd>();
        RunSeconds(1);
        return fb;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::TheEngine().Frame(kDt);
    }
    // The half rounds to the nearest frame, so a product just under a whole number loses none: 1 s
    // gives 60.5, cut to 60 frames.
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }
    void Focus(bool gained) {
        engine::Input::Push(
            {gained ? engine::InputEvent::Type::FocusGained : engine::InputEvent::Type::FocusLost, {}});
        Run(2);
    }
    // Log lines written since the last call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines = engine::Log::TakeRecent();
        seen.insert(seen.end(), lines.begin(), lines.end());
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // A null placement reads as Hidden, so a Hidden result does not prove that the placement
    // exists.
    static ads::AdState StateOf(const ads::AdUnitPtr& u) { return u ? u->State() : ads::AdState::Hidden; }
    // A button of the house adverts (they live with the persistent objects).
    static engine::Button* AdButton(const std::string& name) {
        for (auto& root : engine::TheEngine().persistent().Roots()) {
            std::vector<engine::Button*> buttons;
            root->GetComponentsInChildren(buttons);
            for (engine::Button* b : buttons)
                if (b->gameObject()->name == name && b->gameObject()->activeInHierarchy()) return b;
        }
        return nullptr;
    }

    // The scene owns both objects. After an engine reset, make them again before using these
    // pointers.
    AdController* ctl = nullptr;
    InGameFBAd* fb = nullptr;
    std::vector<std::string> seen;
};

}  // namespace services_test
