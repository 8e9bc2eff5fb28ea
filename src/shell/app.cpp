#include "shell/app.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/backend.h"
#include "platform/disk_cache.h"
#include "platform/engine.h"
#include "platform/frame_stats.h"
#include "platform/log.h"
#include "platform/memory_report.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/script.h"
#include "platform/settings_store.h"
#include "services/ad_providers.h"
#include "services/outside_services.h"
#include "shell/app_options.h"
#include "shell/game_setup.h"
#include "shell/scenes/menu_scenes.h"
#include "shell/window_memory.h"
#include "sound/clip_bank.h"

namespace shell {

namespace {
// The log goes to the data directory; a directory or file that cannot be written leaves it on
// the terminal (Log says so) and the game starts as ever.
void OpenLogFile(const std::string& dataDir, bool verbose) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    engine::Log::SetEcho(verbose);
    engine::Log::OpenFile(dataDir + "/tormalin.log");
}

// The cache of pictures and sounds made before, or none where nothing could tell this build
// from another (no build id).
std::shared_ptr<engine::DiskCache> OpenCache(const std::string& dir) {
    const std::string program = engine::DiskCache::ProgramId();
    if (program.empty()) {
        engine::Log::Write("Cache: this build has no build id; pictures and sounds are made every run");
        return nullptr;
    }
    auto cache = std::make_shared<engine::DiskCache>(dir, program);
    cache->RemoveStale();
    return cache;
}
}  // namespace

int RunApp(int argc, char** argv) {
    // A new game session: nothing of an earlier game in this process is left over.
    engine::ResetEngine();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = ParseOptions(args, error);
    if (!parsed) {
        std::cerr << "tormalin: " << error << "\n" << Usage();
        return 2;
    }
    const AppOptions& o = *parsed;
    if (o.help) {
        std::cout << Usage();
        return 0;
    }
    if (!o.contentDir.empty()) engine::Resources::SetRoot(o.contentDir);

    const std::string dataDir = DataDirectory(o);
    OpenLogFile(dataDir, o.verbose);

    const uint64_t seed = o.seed ? *o.seed : engine::Random::ClockSeed();
    engine::Random::Seed(seed);
    engine::Log::Write("Random seed: " + std::to_string(seed));

    engine::InstallSettings(std::make_unique<engine::SettingsStore>(dataDir + "/settings.sqlite"));
    services::SetDataDirectory(dataDir);
    if (o.printEvents) {
        // Every stored event, oldest first: time, name, parameters.
        for (const engine::StoredEvent& e : engine::Settings().RecentEvents(static_cast<size_t>(-1)))
            std::cout << e.time << "\t" << e.name << "\t" << e.params << "\n";
        return 0;
    }

    // A window opens the way the player left it, unless the command line gives a size.
    const bool remember = !o.headless && !o.windowGiven;
    int width = o.windowWidth, height = o.windowHeight;
    if (remember) StoredWindowSize(width, height);
    auto backend = engine::MakeSdlBackend(o.headless, width, height, "Tormalin");
    if (!backend) {
        std::cerr << "tormalin: no window could be opened; use --headless to run without a display\n";
        return 1;
    }
    if (remember) RestoreFullscreen(*backend);
    // Something is on screen before the art is painted and the scene is made.
    backend->ShowFirstFrame(scenes::kLoadingGround);
    const auto cache = OpenCache(CacheDirectory(o));
    clips::UseCache(cache);
    clips::SetSynthesise(!o.headless);
    clips::Prepare();
    ads::ForceNoAdverts(o.noAds);
    engine::Engine& eng = engine::TheEngine();
    eng.SetBackend(backend.get());
    InstallGame(eng, *backend, cache);
    if (!StartFirstScene(eng, o)) return 1;
    engine::FrameStats::Enable(o.frameStats);

    int rc = 0;
    if (!o.script.empty()) {
        engine::ScriptRunner runner(eng, *backend, std::cout);
        AddGameScriptInterface(runner, *backend);
        if (o.script == "-") {
            rc = runner.Run(std::cin);
        } else {
            std::ifstream in(o.script);
            if (!in) {
                std::cerr << "tormalin: cannot read script " << o.script << "\n";
                rc = 2;
            } else {
                rc = runner.Run(in);
            }
        }
    } else if (o.autoplay) {
        rc = RunAutoplay(eng, o);
    } else {
        rc = RunInteractive(eng, *backend);
    }
    if (o.frameStats) std::cerr << engine::FrameStats::Report();
    if (o.memoryReport) std::cerr << engine::MemoryReport::Report();
    clips::Stop();
    engine::ResetEngine();
    engine::Log::CloseFile();
    return rc;
}

}  // namespace shell
