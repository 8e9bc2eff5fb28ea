#include "platform/renderers.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace engine {

namespace {
Camera* FindCamera(GameObject* o) {
    if (!o->activeSelf()) return nullptr;
    if (auto* c = o->GetComponent<Camera>()) return c;
    for (auto& ch : o->Children())
        if (auto* c = FindCamera(ch.get())) return c;
    return nullptr;
}

void CollectColliders(GameObject* o, Vector2 p, Collider2D*& best, long& bestOrder, long& order) {
    if (!o->activeSelf() || o->IsBeingDestroyed()) return;
    for (auto& c : o->Components()) {
        auto* col = dynamic_cast<Collider2D*>(c.get());
        if (!col || !col->enabled) continue;
        ++order;
        if (!col->OverlapPoint(p)) continue;
        if (!best || col->priority > best->priority ||
            (col->priority == best->priority && order > bestOrder)) {
            best = col;
            bestOrder = order;
        }
    }
    for (auto& ch : o->Children()) CollectColliders(ch.get(), p, best, bestOrder, order);
}
}  // namespace

Camera* Camera::main() {
    for (GameObject* r : TheEngine().AllRoots())
        if (auto* c = FindCamera(r)) return c;
    return nullptr;
}

float Camera::aspect() const {
    return aspectOverride_ > 0 ? aspectOverride_
                               : static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
}

float Camera::PixelsPerUnitX() const {
    return static_cast<float>(Screen::width) / (2.0f * orthographicSize * aspect());
}

float Camera::PixelsPerUnit() const {
    return static_cast<float>(Screen::height) / (2.0f * orthographicSize);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const Vector3 cam = gameObject()->WorldPosition();
    return {cam.x + (s.x - Screen::width / 2.0f) / PixelsPerUnitX(),
            cam.y + (s.y - Screen::height / 2.0f) / PixelsPerUnit(), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    const Vector3 cam = gameObject()->WorldPosition();
    return {(w.x - cam.x) * PixelsPerUnitX() + Screen::width / 2.0f,
            (w.y - cam.y) * PixelsPerUnit() + Screen::height / 2.0f, w.z};
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    const Vector2 local = gameObject()->WorldMatrix().Inverse().Apply(world);
    return ContainsLocal(local);
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) {
    Collider2D* best = nullptr;
    long bestOrder = -1, order = 0;
    for (GameObject* r : TheEngine().AllRoots()) CollectColliders(r, world, best, bestOrder, order);
    return best;
}

}  // namespace engine
