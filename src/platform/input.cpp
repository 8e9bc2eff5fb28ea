#include "platform/input.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<const char*, kKeyCodes> kKeyNames = {"escape", "left", "right", "up", "down", "space",
                                                          "enter",  "tab",  "p",     "m",  "s",    "f11"};
struct State {
    std::vector<InputEvent> queue;
    bool down = false, held = false, up = false;
    // The press ended because focus went; the release that may still come for it is dropped.
    bool cancelled = false, dropNextUp = false;
    // Frames begun with the button held since its press; a release waits until the button
    // has read as held for one whole frame without a press.
    int heldFrames = 0;
    Vector2 position;
    float wheel = 0;
    std::array<bool, kKeyCodes> keys{}, altKeys{}, shiftKeys{};
    bool keysInUse = false;
    bool focus = true;
    bool focusChanged = false;
    bool anyEvent = false;
    bool playerEvent = false;
} g;
}  // namespace

void Input::Push(const InputEvent& e) {
    g.queue.push_back(e);
}

void Input::Reset() {
    g = State{};
}

void Input::BeginFrame() {
    g.down = g.up = g.cancelled = g.focusChanged = false;
    g.keys = {};
    g.altKeys = {};
    g.shiftKeys = {};
    g.wheel = 0;
    g.anyEvent = !g.queue.empty();
    g.playerEvent = false;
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
                g.dropNextUp = false;
                g.playerEvent = true;
                g.keysInUse = false;
                g.heldFrames = 0;
                g.position = e.position;
                break;
            case InputEvent::Type::PointerUp:
                if (g.dropNextUp && !g.held) {
                    g.dropNextUp = false;
                    break;
                }
                if (g.up || g.down || (g.held && g.heldFrames < 2)) {
                    stop = true;
                    break;
                }
                g.up = true;
                g.held = false;
                g.playerEvent = true;
                g.position = e.position;
                break;
            case InputEvent::Type::PointerMove:
                // The press frame reads the pointer where the press was.
                if (g.down) {
                    stop = true;
                    break;
                }
                g.position = e.position;
                // A drag is the player's; the mouse passing over the window is not (a finger
                // cannot hover).
                if (g.held) g.playerEvent = true;
                break;
            case InputEvent::Type::KeyDown: {
                g.playerEvent = true;
                const auto k = static_cast<size_t>(e.key);
                if (k >= g.keys.size()) break;
                (e.alt ? g.altKeys : g.keys)[k] = true;
                if (e.shift && !e.alt) g.shiftKeys[k] = true;
                // Escape is the phone's back key too and says nothing about a keyboard.
                if (e.key != KeyCode::Escape && !e.alt) g.keysInUse = true;
                break;
            }
            case InputEvent::Type::Wheel:
                g.playerEvent = true;
                g.wheel += e.wheel;
                break;
            case InputEvent::Type::FocusLost:
                // A press the window loses focus in ends here, or the button (or the jewel
                // under the finger) would stay pressed until the next press; it waits for
                // its held frame like any release.
                if (g.held) {
                    if (g.up || g.down || g.heldFrames < 2) {
                        stop = true;
                        break;
                    }
                    g.held = false;
                    g.up = g.cancelled = g.dropNextUp = true;
                }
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
bool Input::PressCancelled() {
    return g.cancelled;
}
Vector3 Input::mousePosition() {
    return {g.position.x, g.position.y, 0};
}
float Input::mouseScrollDelta() {
    return g.wheel;
}
bool Input::GetKeyDown(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    return k < g.keys.size() && g.keys[k];
}
bool Input::GetKeyDownWithAlt(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    return k < g.altKeys.size() && g.altKeys[k];
}
bool Input::GetKeyDownWithShift(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    return k < g.shiftKeys.size() && g.shiftKeys[k];
}
bool Input::KeysInUse() {
    return g.keysInUse;
}
void Input::UseKey(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    if (k < g.keys.size()) g.keys[k] = g.shiftKeys[k] = false;
}

const char* KeyName(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    return k < kKeyNames.size() ? kKeyNames[k] : "?";
}

std::optional<KeyCode> KeyFromName(const std::string& name) {
    if (name == "back") return KeyCode::Escape;
    for (size_t k = 0; k < kKeyNames.size(); ++k)
        if (name == kKeyNames[k]) return static_cast<KeyCode>(k);
    return std::nullopt;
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
bool Input::PlayerInputThisFrame() {
    return g.playerEvent;
}

}  // namespace engine
