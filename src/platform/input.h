#pragma once
// Pointer, key and focus input as the game sees it in one frame. Backends and the script
// runner push events; at the start of each frame the engine turns the queued events into
// this frame's state. Pointer 0 is the mouse button standing for the finger.
//
// Positions are in screen pixels with the origin at the BOTTOM-left, y up, like world space.
#include <vector>

#include "platform/math.h"

namespace engine {

enum class KeyCode { Escape };

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, Wheel, FocusLost, FocusGained, Resize };
    Type type;
    Vector2 position;  // pointer events: bottom-left origin; Resize: new size
    float wheel = 0;   // lines scrolled, positive up
};

class Input {
  public:
    static void Push(const InputEvent& e);
    static void BeginFrame();
    static void Reset();

    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    [[nodiscard]] static Vector3 mousePosition();
    [[nodiscard]] static float mouseScrollDelta();
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool HasFocus();
    [[nodiscard]] static bool FocusChangedThisFrame();
    // True when any event arrived this frame (an idle screen stays idle otherwise).
    [[nodiscard]] static bool AnyEventThisFrame();
};

// The screen in pixels; the backend keeps it current.
struct Screen {
    static inline int width = 480;
    static inline int height = 800;
};

}  // namespace engine
