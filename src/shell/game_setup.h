#pragma once
// The game's side of start-up: scenes, art, the first scene and the script interface.
#include <memory>

#include "shell/app_options.h"

namespace engine {
class Engine;
class Backend;
class ScriptRunner;
class DiskCache;
}  // namespace engine

namespace shell {

// With `artCache`, pictures an earlier run of this build painted are read from it, and those
// painted are kept in it.
void InstallGame(engine::Engine& engine, engine::Backend& backend,
                 std::shared_ptr<engine::DiskCache> artCache = nullptr);
// Loads the scene the options ask for; false (with a message) when it cannot start.
bool StartFirstScene(engine::Engine& engine, const AppOptions& options);
void AddGameScriptInterface(engine::ScriptRunner& runner, engine::Backend& backend);
// The windowed main loop: fixed 1/60 s steps paced to the display, until the player quits
// or, when `seconds` is above zero, for that much wall-clock time.
int RunInteractive(engine::Engine& engine, engine::Backend& backend, double seconds = 0);
int RunAutoplay(engine::Engine& engine, const AppOptions& options);

}  // namespace shell
