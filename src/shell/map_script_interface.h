#pragma once
// The map's part of the script interface: `tap-level N` and the "map" and "buttons" dump fields.
namespace engine {
class ScriptRunner;
}

void AddMapScriptInterface(engine::ScriptRunner& runner);
