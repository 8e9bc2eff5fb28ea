/*
 * Turns presses and releases of mouse button 0 into button clicks and behaviour callbacks, holding
 * the press's targets as weak references until the release.
 */
#include "platform/pointer_events.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "platform/ui.h"

namespace engine {
namespace {
Ref<Button> g_pressedButton;
Ref<GameObject> g_pressedObject;

void SendToBehaviours(GameObject* o, bool down) {
    // Gathered before any call, so a handler that adds or removes components does not disturb the
    // walk over them.
    std::vector<Behaviour*> bs;
    for (auto& c : o->Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) bs.push_back(b);
    for (auto* b : bs) down ? b->OnMouseDown() : b->OnMouseUp();
}
}  // namespace

void DispatchPointerEvents(Engine&) {
    const Vector2 pos = Input::mousePosition().xy();
    if (Input::GetMouseButtonDown(0)) {
        g_pressedButton = ButtonAt(pos);
        g_pressedObject = nullptr;
        // Looked up even when a button was hit, so one press can reach both.
        if (Camera* cam = Camera::main()) {
            if (Collider2D* c =
                    Physics2D::OverlapPoint(cam->ScreenToWorldPoint(Input::mousePosition()).xy())) {
                g_pressedObject = c->gameObject();
                SendToBehaviours(c->gameObject(), true);
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        // A button clicks when the press and the release are both on it, and the release
        // was the player's (not the window losing focus).
        if (Button* b = g_pressedButton.get(); b && !Input::PressCancelled() && ButtonAt(pos) == b)
            b->Click();
        g_pressedButton = nullptr;
        // Goes to the object that was pressed, wherever the pointer is now; one destroyed since
        // reads as null.
        if (GameObject* o = g_pressedObject.get()) SendToBehaviours(o, false);
        g_pressedObject = nullptr;
    }
}

}  // namespace engine
