#include "platform/input.h"

namespace engine {
namespace {
struct State {
    std::vector<InputEvent> queue;
    bool down = false, held = false, up = false;
    // Frames begun with the button held since its press; a release waits until the button
    // has read as held for one whole frame without a press.
    int heldFrames = 0;
    Vector2 position;
    float wheel = 0;
    bool escape = false;
    bool focus = true;
    bool focusChanged = false;
    bool anyEvent = false;
} g;
}  // namespace

void Input::Push(const InputEvent& e) {
    g.queue.push_back(e);
}

void Input::Reset() {
    g = State{};
}

void Input::BeginFrame() {
    g.down = g.up = g.escape = g.focusChanged = false;
    g.wheel = 0;
    g.anyEvent = !g.queue.empty();
    // Counted up to 2 only: all that matters is whether a held frame has passed.
    if (g.held && g.heldFrames < 2) ++g.heldFrames;
    // Every press, however short, reads as down on the frame it arrived, then held for at
    // least one frame, then up: a tap whose release came in the same frame as its press (a
    // touchpad tap-to-click, a fast finger) would otherwise never read as held, and what acts
    // while the button is held (selecting a jewel, a drag onto a neighbour) would miss it.
    // So after a press the frame's later pointer events wait for the next frame, and a
    // release waits until the button has read as held once.
    size_t used = 0;
    for (; used < g.queue.size(); ++used) {
        const InputEvent& e = g.queue[used];
        bool stop = false;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (g.down || g.up) {
                    stop = true;
                    break;
                }
                g.down = g.held = true;
                g.heldFrames = 0;
                g.position = e.position;
                break;
            case InputEvent::Type::PointerUp:
                if (g.up || g.down || (g.held && g.heldFrames < 2)) {
                    stop = true;
                    break;
                }
                g.up = true;
                g.held = false;
                g.position = e.position;
                break;
            case InputEvent::Type::PointerMove:
                // The press frame reads the pointer where the press was.
                if (g.down) {
                    stop = true;
                    break;
                }
                g.position = e.position;
                break;
            case InputEvent::Type::KeyDown:
                g.escape = true;
                break;
            case InputEvent::Type::Wheel:
                g.wheel += e.wheel;
                break;
            case InputEvent::Type::FocusLost:
                g.focus = false;
                g.focusChanged = true;
                break;
            case InputEvent::Type::FocusGained:
                g.focus = true;
                g.focusChanged = true;
                break;
            case InputEvent::Type::Resize:
                Screen::width = static_cast<int>(e.position.x);
                Screen::height = static_cast<int>(e.position.y);
                break;
        }
        if (stop) break;
    }
    g.queue.erase(g.queue.begin(), g.queue.begin() + static_cast<long>(used));
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && g.down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && g.held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && g.up;
}
Vector3 Input::mousePosition() {
    return {g.position.x, g.position.y, 0};
}
float Input::mouseScrollDelta() {
    return g.wheel;
}
bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Escape && g.escape;
}
bool Input::HasFocus() {
    return g.focus;
}
bool Input::FocusChangedThisFrame() {
    return g.focusChanged;
}
bool Input::AnyEventThisFrame() {
    return g.anyEvent;
}

}  // namespace engine
