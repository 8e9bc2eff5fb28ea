#pragma once
// Dump fields and commands of the play rules for the script interface.
namespace engine {
class ScriptRunner;
}

void AddRulesScriptFields(engine::ScriptRunner& runner);
