#include "presentation/effect_spawner.h"

void EffectSpawner::Awake() { effect = this; }

void EffectSpawner::OnDestroy() {
    if (effect == this) effect = nullptr;
}

engine::GameObject* EffectSpawner::JewelCash(engine::Vector3 position) {
    if (!JewelCrash || !parent) return nullptr;
    engine::GameObject* o = engine::Instantiate(*JewelCrash, parent.get());
    o->localPosition = position;
    return o;
}

void EffectSpawner::LockBreak(engine::Vector3) {}
void EffectSpawner::IceBreak(engine::Vector3) {}
void EffectSpawner::glass() {}
