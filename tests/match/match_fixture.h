/*
 * Gives each test a freshly reset engine with in-memory settings and a fixed random seed, and
 * drives the real play scene in it. Play must come first: it writes the cell codes to a temporary
 * map file, overrides the map resource with that file and loads the scene, whose spawner, grid and
 * controller the other helpers reach through static pointers. Place then puts in exact jewels, and
 * Step advances the game. Rows are listed from the top while y grows upward, so row index 8 is y
 * 0.
 */
#pragma once
// A play scene on a small hand-made level, stepped frame by frame at 1/60 s, with helpers to
// place exact jewels and to press on cells.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/spawn_controller.h"
#include "match/supporter.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/renderers.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "rules/timer.h"
#include "shell/scenes/scenes.h"
#include "shell/script_commands.h"

namespace matchtest {

// Nine rows of seven cell codes, top row first.
using Rows = std::vector<std::string>;

inline Rows FullBoard() {
    // Code 1 is a plain cell without a layer or obstacle; tests overwrite single rows to add
    // holes, layers or locks.
    return Rows(9, "1 1 1 1 1 1 1");
}

class MatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine();
        engine::Input::Reset();
        engine::Log::SetQuiet(getenv("MATCH_VERBOSE") == nullptr);
        engine::Random::Seed(11);
        engine::InstallSettings(std::make_unique<engine::SettingsStore>(":memory:"));
        engine::Settings().SetString("FirstTime", "No");
        engine::TheEngine().RegisterScene("PlayScene", scenes::BuildPlayScene);
        engine::TheEngine().RegisterScene("MapScene", [](engine::Scene&) {});
        dir_ = std::filesystem::path(::testing::TempDir()) / ("match_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        engine::TheEngine().afterFrame = nullptr;
        engine::ResetEngine();
        engine::Resources::ClearOverrides();
        engine::InstallSettings(nullptr);
        // These are static members, so a value left by one test would carry over into the next one
        // in the same process.
        GameController::CellNotEmpty = 0;
        GameController::isShowStar = false;
        std::filesystem::remove_all(dir_);
    }

    // Starts the play scene on `cells` (Arcade level 4, or Classic) and runs to PLAYING.
    void Play(const Rows& cells, bool arcade = true) {
        std::ostringstream text;
        for (const std::string& row : cells) {
            std::istringstream in(row);
            std::string code;
            for (int x = 0; in >> code; ++x) text << (x ? "\t" : "") << code;
            text << "\n";
        }
        const std::filesystem::path file = dir_ / (arcade ? "4" : "classic");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the scene loads it.
        std::ofstream(file) << text.str();
        if (arcade) {
            engine::Resources::Override("Maps/4", file.string());
            DataLoader::MyData = PlayerUtils().Load();
            PLayerInfo::ChooseArcade(DataLoader::MyData[3]);
        } else {
            engine::Resources::Override("classic", file.string());
            PLayerInfo::ChooseClassic(1);
        }
        engine::TheEngine().LoadSceneNow("PlayScene");
        Step(100);
    }

    // Steps frames, checking after each that both jewel grids agree.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::TheEngine().Frame(1.0f / 60.0f);
            if (JewelSpawner::spawn) {
                const std::string problem = JewelSpawner::spawn->CheckGridInvariant();
                ASSERT_EQ(problem, "") << "after frame " << engine::Time::frameCount;
            }
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.22 s is 13.2 frames and steps 13.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    // Replaces every jewel: nine rows of seven tokens, top row first ("." a filler jewel that
    // lines up with nothing: kinds 0-3 in a 2 x 2 pattern).
    void Place(const Rows& rows) {
        std::vector<std::string> tokens;
        for (int r = 0; r < 9; ++r) {
            std::istringstream in(rows[r]);
            std::string t;
            for (int x = 0; x < 7 && in >> t; ++x) {
                const int y = 8 - r;
                // The filler at (3, 1) is 1 + 2 * 1 = 3 and at (2, 0) it is 0; side neighbours
                // always differ, so fillers alone form no line.
                tokens.push_back(t == "." ? std::to_string(x % 2 + 2 * (y % 2)) : t);
            }
        }
        ASSERT_EQ(shell::SetJewels(tokens), "");
        if (Supporter::sp) Supporter::sp->isNomove = false;
    }

    static JewelObj* At(int x, int y) { return JewelSpawner::spawn->JewelGribScript[x][y].get(); }
    // An empty cell gives -1, which the tests use to see that a jewel was removed. x must be 0 to
    // 6 and y 0 to 8.
    static int Kind(int x, int y) { return At(x, y) ? At(x, y)->jewel.JewelType : -1; }
    static int PowerAt(int x, int y) { return At(x, y) ? At(x, y)->jewel.JewelPower : -1; }
    static CellObj* CellAt(int x, int y) { return GribManager::cell->GribCellObj[x][y].get(); }
    static GameController& GC() { return *GameController::action; }

    // Goes straight to the rule, past the input code; both cells must hold a jewel.
    void Swap(int x1, int y1, int x2, int y2) {
        GC().RuleChecker(At(x1, y1)->gameObject(), At(x2, y2)->gameObject());
    }

    // Goes from cell to world through the Board's matrix, then through the camera. y grows upward
    // here, so touch input that counts from the top must flip it.
    static engine::Vector2 Screen(int x, int y) {
        engine::Camera* cam = engine::Camera::main();
        engine::GameObject* board = cam->gameObject()->scene()->Find("Board");
        const engine::Vector2 w = board->WorldMatrix().Apply({static_cast<float>(x), static_cast<float>(y)});
        return cam->WorldToScreenPoint(engine::Vector3(w)).xy();
    }
    void Pointer(engine::InputEvent::Type type, int x, int y) {
        engine::Input::Push({type, Screen(x, y)});
        Step(1);
    }
    // Empty when no clip is playing; the animation sits on the jewel's first child.
    static std::string ClipOf(int x, int y) {
        auto* a = At(x, y)->gameObject()->Child(0)->GetComponent<engine::Animation>();
        return a->isPlaying() ? a->CurrentClip() : "";
    }

    std::filesystem::path dir_;
};

}  // namespace matchtest
