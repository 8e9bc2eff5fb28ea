#pragma once
// The scenes around the board: the loading screen that opens the game, home and the map
// (their builders are declared with the others in scenes.h).
#include "platform/math.h"
#include "progress/scene_names.h"

namespace engine {
class Scene;
}

namespace scenes {
inline constexpr const char* kLoadingScene = SceneNames::kLoading;
// The deep violet the loading screen's sky is painted in (0x120c30, between its top and its
// middle), shown plain in the window's first frame while the art is still being painted.
inline constexpr engine::Color kLoadingGround{0x12 / 255.0f, 0x0c / 255.0f, 0x30 / 255.0f, 1.0f};
void BuildLoadingScene(engine::Scene& scene);
}  // namespace scenes
