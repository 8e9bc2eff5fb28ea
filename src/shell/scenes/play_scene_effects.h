#pragma once
// The play scene's presentation: the background picture, the thirteen effect templates with
// their clips, the parent of free effects, the red glass, and the scenery and characters
// above the board (two players and the bubble on ordinary levels, three bosses). Call after
// the effect spawner exists and before the HUD is built.
namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class EffectSpawner;

namespace scenes {
// The free effects' parent: a root at the world origin with scale 1, so that effect positions,
// slides and the star win clip are all in world units.
void BuildPlaySceneEffects(engine::Scene& s, EffectSpawner& fx);
void BuildPlaySceneCharacters(engine::Scene& s, EffectSpawner& fx);
}  // namespace scenes
