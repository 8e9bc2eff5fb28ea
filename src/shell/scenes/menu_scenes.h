#pragma once
// The scenes around the board: the loading screen that opens the game, home and the map
// (their builders are declared with the others in scenes.h).
namespace engine {
class Scene;
}

namespace scenes {
inline constexpr char kLoadingScene[] = "LoadingScene";
void BuildLoadingScene(engine::Scene& scene);
}  // namespace scenes
