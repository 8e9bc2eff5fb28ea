// Tormalin in the browser: the same game as the desktop, assembled around the page's canvas.
// The browser owns the loop, so main() only starts the game and returns.
#include <emscripten.h>

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/settings_store.h"
#include "platform/web/web_backend.h"
#include "shell/app_options.h"
#include "shell/game_setup.h"
#include "sound/clip_bank.h"

namespace {
// Lives as long as the page.
std::unique_ptr<engine::Backend> backend;
}  // namespace

// The page's own seed (for tests), or one from the clock.
EM_JS(double, tormalin_page_seed, (), { return Module.tormalinSeed || 0; });

int main() {
    const auto pageSeed = static_cast<uint64_t>(tormalin_page_seed());
    const uint64_t seed = pageSeed != 0 ? pageSeed : engine::Random::ClockSeed();
    engine::Random::Seed(seed);
    engine::Log::Write("Random seed: " + std::to_string(seed));
    // Progress lives in the page's local storage under this name.
    engine::InstallSettings(std::make_unique<engine::SettingsStore>("tormalin"));
    backend = engine::MakeWebBackend("#game");
    clips::SetSynthesise(true);
    engine::Engine& eng = engine::TheEngine();
    eng.SetBackend(backend.get());
    shell::InstallGame(eng, *backend);
    if (!shell::StartFirstScene(eng, shell::AppOptions{})) return 1;
    engine::RunBrowserLoop(eng, *backend);
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    return 0;
}
