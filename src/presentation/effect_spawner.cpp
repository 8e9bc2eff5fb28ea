#include "presentation/effect_spawner.h"

#include "platform/renderers.h"
#include "platform/sprite.h"
#include "platform/time.h"

void EffectSpawner::Awake() {
    effect = this;
}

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

namespace {
// A star picture that grows and fades over its life, then goes.
engine::Task GrowAndFade(engine::Ref<engine::GameObject> obj, float life) {
    for (float t = 0; t < life; t += engine::Time::deltaTime) {
        if (!obj) co_return;
        const float k = t / life;
        obj->localScale = engine::Vector3(1 + 2 * k, 1 + 2 * k, 1);
        if (auto* r = obj->GetComponent<engine::SpriteRenderer>()) r->color.a = 1 - k;
        co_await engine::WaitForFrame();
    }
}
}  // namespace

// The jewel-flight effects and the characters' reactions belong to the effects director;
// until it lands they show nothing and, like it, change no score.
void EffectSpawner::MiniStar(engine::Vector3) {}
void EffectSpawner::PlayersMovement() {}
void EffectSpawner::ScoreEff(int, engine::Vector3) {}

void EffectSpawner::StarWinEffect(engine::Vector3 pos) {
    engine::GameObject* root = gameObject();
    engine::GameObject* o = root->CreateChild("StarWinEffect");
    o->SetWorldPosition(pos);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprites::Get("jewel/99");
    r->sortingOrder = 9;
    StartCoroutine(GrowAndFade(o, 1.0f));
    engine::Destroy(o, 1.0f);
}
