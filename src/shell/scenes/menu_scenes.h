#pragma once
// The scenes around the board: the loading screen that opens the game, home and the map
// (their builders are declared with the others in scenes.h).
#include "progress/scene_names.h"

namespace engine {
class Scene;
}

namespace scenes {
inline constexpr const char* kLoadingScene = SceneNames::kLoading;
void BuildLoadingScene(engine::Scene& scene);
}  // namespace scenes
