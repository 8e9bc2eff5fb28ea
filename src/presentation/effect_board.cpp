// The board effects of powers and power jewels: the blast, the fire arrows, the lightning
// bolts of the colour sweep and of the energy bar, and the marks that ride on power jewels.
#include <cmath>

#include "match/ulti.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "presentation/effect_spawner.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {

constexpr float kRadToDeg = 57.29578f;

// Where a widget's centre is in the world: canvas units to screen pixels to the camera.
Vector3 WidgetWorldPosition(const GameObject& widget) {
    const Canvas* canvas = CanvasOf(&widget);
    auto* rt = widget.GetComponent<RectTransform>();
    Camera* cam = Camera::main();
    if (!canvas || !rt || !cam) return widget.WorldPosition();
    const Rect r = rt->WorldRect();
    const float s = canvas->ScaleFactor();
    Vector3 w = cam->ScreenToWorldPoint(Vector3((r.x + r.w / 2) * s, (r.y + r.h / 2) * s, 0));
    w.z = 0;
    return w;
}

}  // namespace

void EffectSpawner::boom(Vector3 pos) {
    if (GameObject* o = MakeEffect(1, parent.get())) {
        o->SetWorldPosition(pos);
        Destroy(o, BOOM_TIME);
    }
    if (SoundController::Sound) SoundController::Sound->Boom();
}

void EffectSpawner::FireArrow(Vector3 pos, bool collumn) {
    GameObject* o = MakeEffect(6, parent.get());
    if (!o) return;
    o->SetWorldPosition(Vector3(pos.x, pos.y, -2.2f));
    if (collumn) o->localRotation = 90;
    Destroy(o, FILEARROW_TIME);
}

GameObject* EffectSpawner::MGE(Vector3 pos, Vector3 target) {
    GameObject* o = MakeEffect(11, parent.get());
    if (!o) return nullptr;
    o->SetWorldPosition(Vector3(pos.x, pos.y, -0.22f));
    o->localRotation = std::atan2(target.y - pos.y, target.x - pos.x) * kRadToDeg;
    // The slide works in the parent's units: the target's world position, brought local.
    GameObject* p = parent.get();
    const Vector2 to = p ? p->WorldMatrix().Inverse().Apply(target.xy()) : target.xy();
    Ulti::MoveTo(o, to, THUNDER_TIME);
    Destroy(o, THUNDER_TIME);
    if (SoundController::Sound) SoundController::Sound->Gun();
    return o;
}

GameObject* EffectSpawner::MGE(Vector3 pos, Vector3 target, float z) {
    GameObject* o = MGE(pos, target);
    // The running slide rewrites x and y every frame, so only the depth of this shift stays.
    if (o) o->localPosition = o->localPosition + Vector3(pos.x, pos.y, z);
    return o;
}

void EffectSpawner::Thunder(Vector3 pos) {
    Log::Write("Thunber");
    const Vector3 from =
        Energy && Energy->gameObject() ? WidgetWorldPosition(*Energy->gameObject()) : Vector3();
    MGE(from, pos, -0.4f);
    BubblePlayerAnimation();
}

void EffectSpawner::Enchant(GameObject* picture) {
    MakeEffect(2, picture);
}

void EffectSpawner::ThunderRow(GameObject* jewel, int power) {
    if (!jewel || !jewel->Child(0)) return;
    GameObject* o = MakeEffect(5, jewel->Child(0));
    if (o && power == 3) o->localRotation = 90;
}

void EffectSpawner::Clock(GameObject* jewel) {
    if (!jewel || !jewel->Child(0)) return;
    MakeEffect(7, jewel->Child(0));
}
