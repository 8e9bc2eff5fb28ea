/*
 * Finds the scene's camera, converts between screen pixels and world units, and picks the collider
 * under a world point. The scale starts from the shape of the view to keep whole, which gives its
 * width and height in units; the window's pixels divided by those give pixels per unit, and the
 * point conversions and visible extents rest on that. Both the camera and the collider search walk
 * the engine's root objects and skip inactive ones.
 */
#include "platform/renderers.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/screen_fit.h"

namespace engine {

namespace {
// Goes depth first, an object before its children; an inactive object hides its whole subtree.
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
        // Numbers the enabled colliders, hit or not, across all roots, so on equal priority the
        // later one in the walk wins: of hits numbered 3 and 5 the fifth is kept, unless the third
        // has the higher priority.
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
    // Asked for several times a step (the drawing, the backgrounds that cover the screen), and
    // found by walking the scene's objects: looked for again only when a camera came or went,
    // an object was made, moved or switched on or off, or the engine or its scene changed.
    struct Found {
        const Engine* engine = nullptr;
        uint64_t scenes = 0, objects = 0, cameras = 0;
        Camera* camera = nullptr;
    };
    static Found found;
    Engine& engine = TheEngine();
    const Found now{&engine, engine.ScenesLoaded(), GameObject::ActivationChanges(), made_, nullptr};
    if (found.engine == now.engine && found.scenes == now.scenes && found.objects == now.objects &&
        found.cameras == now.cameras)
        return found.camera;
    // Stored before the walk with a null camera, so a scene without one is remembered too and not
    // searched again on each call.
    found = now;
    for (GameObject* r : engine.AllRoots())
        if (auto* c = FindCamera(r)) return found.camera = c;
    return nullptr;
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    if (fitTallScreens && IsTallScreen(Screen::width, Screen::height)) return kTallScreenAspect;
    return static_cast<float>(Screen::width) / static_cast<float>(std::max(1, Screen::height));
}

float Camera::ViewAspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    if (fitTallScreens && IsTallScreen(Screen::width, Screen::height)) return kTallScreenAspect;
    return kDesignWidth / kDesignHeight;
}

// A view narrower than 3 : 5 grows in height, a wider one in width: the 3 : 5 view inside it
// is always kept.
float Camera::ViewWidth() const {
    // With size 5, an aspect of 1.2 gives a view of 12 by 10 units, and 0.5 gives 6 by 12.
    return 2.0f * orthographicSize * std::max(kDesignWidth / kDesignHeight, ViewAspect());
}

float Camera::ViewHeight() const {
    return 2.0f * orthographicSize * std::max(1.0f, kDesignWidth / kDesignHeight / ViewAspect());
}

float Camera::PixelsPerUnit() const {
    const float w = static_cast<float>(std::max(1, Screen::width));
    const float h = static_cast<float>(std::max(1, Screen::height));
    // The tighter direction sets the scale, so the view fits both ways: a 6 by 10 view in a 960 x
    // 800 window gives min(160, 80) = 80.
    return std::min(w / ViewWidth(), h / ViewHeight());
}

float Camera::PixelsPerUnitX() const {
    return PixelsPerUnit();
}

float Camera::VisibleHalfHeight() const {
    return static_cast<float>(Screen::height) / (2.0f * PixelsPerUnit());
}

float Camera::VisibleHalfWidth() const {
    return static_cast<float>(Screen::width) / (2.0f * PixelsPerUnit());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const Vector3 cam = gameObject()->WorldPosition();
    // The camera's position maps to the window's centre; z passes through unchanged.
    return {cam.x + (s.x - Screen::width / 2.0f) / PixelsPerUnitX(),
            cam.y + (s.y - Screen::height / 2.0f) / PixelsPerUnit(), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    const Vector3 cam = gameObject()->WorldPosition();
    return {(w.x - cam.x) * PixelsPerUnitX() + Screen::width / 2.0f,
            (w.y - cam.y) * PixelsPerUnit() + Screen::height / 2.0f, w.z};
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    // A collider's offset and size are in its object's own space, so the point is taken there
    // before the shape is tested.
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
