#pragma once
// The game's own play scene, headless, on a chosen level: frames of 1/60 s stepped by the
// test, a seeded random generator, the headless audio device recording the clips played.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/game_scenes.h"
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "presentation/effect_spawner.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"

namespace effects_test {

class PlayScene : public testsupport::GameScenes {
  protected:
    void TearDown() override {
        engine::Resources::ClearOverrides();
        PLayerInfo::MapPlayer.reset();
        testsupport::GameScenes::TearDown();
    }
    // Enters the play scene on Arcade `level` and steps until play has begun.
    void PlayArcade(int level) {
        DataLoader::MyData = PlayerUtils().Parse(DefaultProgress());
        PLayerInfo::ChooseArcade(DataLoader::MyData[static_cast<size_t>(level - 1)]);
        Begin();
    }
    void PlayClassic(int level) {
        PLayerInfo::ChooseClassic(level);
        Begin();
    }
    // Arcade `level` read from a copy of its file with the last token (the boss number)
    // replaced.
    void PlayBossWithNumber(int level, int bossNumber) {
        auto text = engine::Resources::LoadText("Maps/" + std::to_string(level));
        ASSERT_TRUE(text);
        std::string t = *text;
        while (!t.empty() && (t.back() == '\n' || t.back() == ' ' || t.back() == '\r')) t.pop_back();
        const size_t cut = t.find_last_of(" \t\n");
        ASSERT_NE(cut, std::string::npos);
        const std::string path = ::testing::TempDir() + "boss_level_" + std::to_string(bossNumber);
        std::ofstream(path) << t.substr(0, cut + 1) << bossNumber;  // the reader takes no final newline
        engine::Resources::Override("Maps/" + std::to_string(level), path);
        PlayArcade(level);
    }
    void Begin() {
        engine::Log::SetQuiet(true);
        engine::TheEngine().LoadSceneNow("PlayScene");
        Seconds(1.7f);
        fx = EffectSpawner::effect;
        gc = GameController::action;
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(gc, nullptr);
        ASSERT_EQ(gc->GameState, 0) << (GribManager::cell ? GribManager::cell->LoadError : std::string());
        (void)Played();
    }
    // The clips played since the last call.
    std::vector<std::string> Played() { return backend_->Audio().TakePlayed(); }
    static int Count(const engine::GameObject* o) {
        int n = 1;
        for (const auto& c : o->Children()) n += Count(c.get());
        return n;
    }
    // Objects of the scene outside the jewels (whose power marks come and go with them).
    static int ObjectsOutsideJewels() {
        int n = 0;
        const engine::GameObject* jewels = Find("Board/Jewels");
        for (const auto& r : engine::TheEngine().scene().Roots()) n += Count(r.get());
        return jewels ? n - Count(jewels) : n;
    }
    [[nodiscard]] int FreeEffects() const { return fx->parent ? fx->parent->ChildCount() : -1; }
    [[nodiscard]] engine::GameObject* LastFreeEffect() const {
        const int n = FreeEffects();
        return n > 0 ? fx->parent->Child(n - 1) : nullptr;
    }
    // World position of board cell (x, y).
    static engine::Vector3 CellWorld(int x, int y) {
        const engine::GameObject* cells = Find("Board/Cells");
        if (!cells) return {};
        const engine::Vector2 w = cells->WorldMatrix().Apply({static_cast<float>(x), static_cast<float>(y)});
        return {w.x, w.y, 0};
    }

    EffectSpawner* fx = nullptr;
    GameController* gc = nullptr;
};

inline bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeSelf();
}

}  // namespace effects_test
