#pragma once
// The play scene's HUD and panels: clock, score, best and level texts, the energy or score bar,
// the boss health bar, pause, the advert offer, the star fly-in and instruction, the first-level
// pop-up, the win and lose panels and the end screens. Call after the controllers exist.
namespace engine {
class Scene;
}

void BuildPlaySceneUi(engine::Scene& scene);
