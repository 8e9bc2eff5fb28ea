#pragma once
// Scene builders: they stand in for a scene editor, making each scene's objects, templates,
// panels and texts and setting the fields the controllers expect.
namespace engine {
class Scene;
}

namespace scenes {
void BuildPlayScene(engine::Scene& scene);
void BuildHomeScene(engine::Scene& scene);
void BuildMapScene(engine::Scene& scene);
}  // namespace scenes
