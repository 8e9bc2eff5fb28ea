#include "shell/game_setup.h"

#include "shell/window_memory.h"

#include <iostream>
#include <sstream>
#include <utility>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/memory_report.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/script.h"
#include "platform/sprite.h"
#include "progress/data_loader.h"
#include "progress/player_info.h"
#include "progress/player_utils.h"
#include "progress/scene_names.h"
#include "shell/art_cache.h"
#include "shell/autoplay/run.h"
#include "shell/map_script_interface.h"
#include "shell/paint_ahead.h"
#include "shell/rules_script_fields.h"
#include "shell/scenes/menu_scenes.h"
#include "shell/scenes/scenes.h"
#include "shell/script_commands.h"
#include "shell/services_script_interface.h"

namespace shell {

void InstallGame(engine::Engine& eng, engine::Backend&, std::shared_ptr<engine::DiskCache> artCache) {
    engine::Sprites::SetProvider(ArtProvider(std::move(artCache)));
    engine::Sprites::SetPaintAhead(WorthPaintingAhead);
    engine::Sprites::SetPaintAheadOrder(PaintAheadRank);
    eng.RegisterScene(SceneNames::kPlay, scenes::BuildPlayScene);
    eng.RegisterScene(SceneNames::kHome, scenes::BuildHomeScene);
    eng.RegisterScene(SceneNames::kMap, scenes::BuildMapScene);
    eng.RegisterScene(scenes::kLoadingScene, scenes::BuildLoadingScene);
    eng.persistent().CreateRoot("WindowKeys")->AddComponent<WindowKeys>();
}

bool StartFirstScene(engine::Engine& eng, const AppOptions& o) {
    if (o.classic) {
        PLayerInfo::ChooseClassic(1);
        eng.LoadSceneNow(SceneNames::kPlay);
        return true;
    }
    if (o.level || !o.levelFile.empty()) {
        const int level = o.level.value_or(1);
        if (!o.levelFile.empty()) engine::Resources::Override("Maps/" + std::to_string(level), o.levelFile);
        // The stored progress is read so that a level opened directly plays its own record.
        DataLoader::MyData = PlayerUtils().Load();
        PLayerInfo::ChooseArcade(DataLoader::MyData[static_cast<size_t>(level - 1)]);
        eng.LoadSceneNow(SceneNames::kPlay);
        return true;
    }
    eng.LoadSceneNow(scenes::kLoadingScene);
    return true;
}

void AddGameScriptInterface(engine::ScriptRunner& runner, engine::Backend& backend) {
    // `live S` hands over to the window's own paced loop for S seconds of wall-clock time, so
    // that a scripted state (a paused board, say) can be watched or measured as a player sees it.
    runner.AddCommand("live", [&backend](const std::vector<std::string>& a) {
        double s = 0;
        if (a.size() != 1 || !engine::ParseFloat(a[0], s) || s <= 0) return std::string("live needs seconds");
        if (backend.Headless()) return std::string("live needs the window");
        RunInteractive(engine::TheEngine(), backend, s);
        return std::string();
    });
    // `memory-report LABEL` prints what the caches hold and the resident memory at this point
    // of a script, each line after the label (measuring a session scene by scene).
    runner.AddCommand("memory-report", [](const std::vector<std::string>& a) {
        if (a.size() != 1) return std::string("memory-report needs a label");
        std::istringstream lines(engine::MemoryReport::Report());
        for (std::string line; std::getline(lines, line);) std::cerr << a[0] << ' ' << line << '\n';
        return std::string();
    });
    AddPlaySceneScriptInterface(runner);
    AddRulesScriptFields(runner);
    AddMapScriptInterface(runner);
    AddServicesScriptInterface(runner);
}

int RunAutoplay(engine::Engine& eng, const AppOptions& o) {
    if (eng.SceneName() != SceneNames::kPlay) {
        std::cerr << "tormalin: --autoplay needs --level N, --level-file or --classic\n";
        return 2;
    }
    const int level = o.classic ? 0 : o.level.value_or(1);
    const autoplay::Result r =
        autoplay::PlayLoadedLevel(eng, level, engine::Random::CurrentSeed(),
                                  o.casual ? autoplay::PlayerKind::Casual : autoplay::PlayerKind::Expert);
    std::cout << r.Json() << std::endl;
    if (!r.gridProblem.empty()) {
        std::cerr << "Jewel grids broken: " << r.gridProblem << "\n";
        return 3;
    }
    return 0;
}

}  // namespace shell
