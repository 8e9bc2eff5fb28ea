#pragma once
// The script interface of the outside services: the adverts' placements and their controls.
namespace engine {
class ScriptRunner;
}

namespace shell {
void AddServicesScriptInterface(engine::ScriptRunner& runner);
}
