#pragma once
// Pointer, key and focus input as the game sees it in one frame. Backends and the script
// runner push events; at the start of each frame the engine turns the queued events into
// this frame's state. Pointer 0 is the mouse button standing for the finger.
//
// Positions are in screen pixels with the origin at the BOTTOM-left, y up, like world space.
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

// The keys the game reads. Escape is also the phone's back key and the browser's Back.
enum class KeyCode { Escape, Left, Right, Up, Down, Space, Enter, Tab, P, M, S, F11 };
inline constexpr int kKeyCodes = 12;

// The key's name in scripts and logs ("left", "enter", "f11"; "back" is read as Escape).
[[nodiscard]] const char* KeyName(KeyCode key);
[[nodiscard]] std::optional<KeyCode> KeyFromName(const std::string& name);

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, Wheel, FocusLost, FocusGained, Resize };
    Type type;
    Vector2 position;               // pointer events: bottom-left origin; Resize: new size
    float wheel = 0;                // lines scrolled, positive up
    KeyCode key = KeyCode::Escape;  // KeyDown: which key
    bool alt = false;               // KeyDown: pressed with Alt held (Alt+Enter is not Enter)
    bool shift = false;             // KeyDown: pressed with Shift held (Shift+Tab goes back)
};

class Input {
  public:
    static void Push(const InputEvent& e);
    static void BeginFrame();
    static void Reset();

    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    // True on the frame a press ended because the window lost focus: the button reads up so
    // nothing stays pressed, but the release was not the player's, so nothing clicks.
    [[nodiscard]] static bool PressCancelled();
    [[nodiscard]] static Vector3 mousePosition();
    [[nodiscard]] static float mouseScrollDelta();
    // The key went down this frame without Alt.
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    // The key went down this frame with Alt held.
    [[nodiscard]] static bool GetKeyDownWithAlt(KeyCode key);
    // The key went down this frame with Shift held (also counted by GetKeyDown).
    [[nodiscard]] static bool GetKeyDownWithShift(KeyCode key);
    // True from a key (or gamepad) press until the next press of the mouse or a finger:
    // the keyboard cursor and focus frame show only while the player uses keys.
    [[nodiscard]] static bool KeysInUse();
    // Marks a key as handled this frame, so that a later reader of the same frame does not
    // act on it a second time (the board's cursor takes the arrows before the menus do).
    static void UseKey(KeyCode key);
    [[nodiscard]] static bool HasFocus();
    [[nodiscard]] static bool FocusChangedThisFrame();
    // True when any event arrived this frame (an idle screen stays idle otherwise).
    [[nodiscard]] static bool AnyEventThisFrame();
    // True when the player did something this frame (a press, a release, a drag, a key, the
    // wheel); the window's own events (focus, a new size) and the mouse passing over the
    // window without a button are not the player's.
    [[nodiscard]] static bool PlayerInputThisFrame();
};

// The screen in pixels; the backend keeps it current.
struct Screen {
    static inline int width = 480;
    static inline int height = 800;
};

}  // namespace engine
