#pragma once
#include <string>
#include <vector>

namespace engine {
class ScriptRunner;
}
namespace shell {
// The game's fields of `dump` and its board commands (press-cell, swap, tap-cell, ...).
void AddPlaySceneScriptInterface(engine::ScriptRunner& runner);
// The `jewels` command: 63 tokens, top row first ("3", "1:2", "8", "99", "-"); replaces every
// jewel by a settled one registered in both grids. Returns an error text or "".
std::string SetJewels(const std::vector<std::string>& tokens);
}  // namespace shell
