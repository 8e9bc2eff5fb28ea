#pragma once
namespace engine {
class ScriptRunner;
}
namespace shell {
// The game's fields of `dump` and its board commands (press-cell, swap, tap-cell, ...).
void AddPlaySceneScriptInterface(engine::ScriptRunner& runner);
}  // namespace shell
