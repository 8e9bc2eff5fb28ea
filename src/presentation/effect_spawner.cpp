// The effect catalogue's objects that do not belong to the match engine: crash-effect objects,
// obstacle crashes, the red glass, the score text, the mini star and the star win.
#include "presentation/effect_spawner.h"

#include "board/grib_manager.h"
#include "match/ulti.h"
#include "platform/renderers.h"
#include "progress/player_info.h"

using namespace engine;

void EffectSpawner::Awake() {
    effect = this;
}

void EffectSpawner::OnDestroy() {
    if (effect == this) effect = nullptr;
}

GameObject* EffectSpawner::MakeEffect(int entry, GameObject* under) const {
    if (entry < 0 || entry >= static_cast<int>(EffectTemplates.size())) return nullptr;
    GameObject* t = EffectTemplates[static_cast<size_t>(entry)];
    if (!t || !under) return nullptr;
    return Instantiate(*t, under);
}

GameObject* EffectSpawner::JewelCash(Vector3 position) {
    GameObject* o = MakeEffect(0, JewelCrashParent.get());
    if (o) o->localPosition = Vector3(position.x, position.y, -0.2f);
    return o;
}

namespace {
// The crash of an obstacle stands on its cell for ICECRASH_TIME.
void ObstacleCrash(const EffectSpawner& fx, int entry, Vector3 cellPosition) {
    GribManager* gm = GribManager::cell;
    const int x = static_cast<int>(cellPosition.x), y = static_cast<int>(cellPosition.y);
    if (!gm || x < 0 || y < 0 || x >= kBoardWidth || y >= kBoardHeight || !gm->GribCell[x][y]) return;
    GameObject* o = fx.MakeEffect(entry, fx.parent.get());
    if (!o) return;
    o->SetWorldPosition(gm->GribCell[x][y]->WorldPosition());
    Destroy(o, EffectSpawner::ICECRASH_TIME);
}
}  // namespace

void EffectSpawner::IceCrash(Vector3 cellPosition) {
    ObstacleCrash(*this, 9, cellPosition);
}

void EffectSpawner::LockCrash(Vector3 cellPosition) {
    ObstacleCrash(*this, 10, cellPosition);
}

void EffectSpawner::glass() {
    if (PLayerInfo::MODE != PLayerInfo::MODE_ARCADE || !redglass) return;
    // A glass already running carries on; a stopped one starts again from its beginning.
    if (!redglass->enabled) redglass->Rewind();
    redglass->enabled = true;
}

void EffectSpawner::MiniStar(Vector3 pos) {
    GameObject* o = MakeEffect(12, parent.get());
    if (!o) return;
    Ulti::MoveTo(o, pos.xy(), Vector2(-2.485f, 4.418f), FLY_TIME, -2.2f);
    Destroy(o, FLY_TIME);
}

void EffectSpawner::ScoreEff(int score, Vector3 pos) {
    GameObject* o = MakeEffect(4, parent.get());
    if (!o) return;
    if (GameObject* label = o->Child(0))
        if (auto* text = label->GetComponent<TextMesh>()) text->text = std::to_string(score);
    o->SetWorldPosition(Vector3(pos.x, pos.y, o->WorldPosition().z));
    Destroy(o, SCORESHOW_TIME);
}

void EffectSpawner::StarWinEffect(Vector3 pos) {
    GameObject* o = MakeEffect(8, parent.get());
    if (!o) return;
    o->SetWorldPosition(Vector3(pos.x, pos.y, o->WorldPosition().z));
    auto* anim = o->GetComponent<Animation>();
    if (!anim) anim = o->AddComponent<Animation>();
    StarEffectAnim(anim, o);
    Destroy(o, STARWIN_TIME);
}

void EffectSpawner::StarEffectAnim(Animation* anim, GameObject* tmp) {
    if (!anim || !tmp) return;
    anim->enabled = true;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Startwin";
    // World values feed local curves: the effect flies to its parent's centre, which is the
    // screen's centre because the effects parent stands at the origin with scale 1.
    const Vector3 world = tmp->WorldPosition();
    const float s = tmp->localScale.x;
    clip->Curve("", "m_LocalScale.x", {{0, s}, {1, 3}});
    clip->Curve("", "m_LocalScale.y", {{0, s}, {1, 3}});
    clip->Curve("", "localPosition.x", {{0, world.x}, {1, 0}});
    clip->Curve("", "localPosition.y", {{0, world.y}, {1, 0}});
    clip->Curve("", "localPosition.z", {{0, world.z}, {1, world.z}});
    if (GameObject* picture = tmp->Child(0)) clip->Curve(picture->name, "m_Color.a", {{0, 1}, {1, 0}});
    clip->wrapMode = WrapMode::Once;
    anim->AddClip(clip, "Startwin");
    anim->Play("Startwin");
}
