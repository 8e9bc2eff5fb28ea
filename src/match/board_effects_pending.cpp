// Board effects still to be drawn: the match engine calls them by name.
#include "presentation/effect_spawner.h"

using namespace engine;

void EffectSpawner::boom(Vector3) {}
void EffectSpawner::FireArrow(Vector3, bool) {}
void EffectSpawner::Thunder(Vector3) {}
void EffectSpawner::ThunderRow(GameObject*, int) {}
void EffectSpawner::MGE(Vector3, Vector3) {}
void EffectSpawner::Enchant(GameObject*) {}
void EffectSpawner::Clock(GameObject*) {}
