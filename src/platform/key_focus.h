#pragma once
// Menus by keys: Tab (Shift+Tab back) and the arrows move a focus frame between the buttons a
// tap could reach right now, Enter or Space presses the focused one. The frame appears on the
// first key and goes with the next press of the mouse or a finger. Behaviours read the keys
// first (the board's cursor, the map's level focus) and mark what they use; the focus takes
// what is left.
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"

namespace engine {

class KeyFocus {
  public:
    // Canvas units between a button's edge and its frame, and the frame's width.
    static constexpr float kMargin = 5;
    static constexpr float kWidth = 4;
    static constexpr Color kColour{1.0f, 0.84f, 0.25f, 1};

    // The input step's part: this frame's unused keys move the focus or press its button.
    static void Dispatch();
    [[nodiscard]] static Button* Focused();
    static void Focus(Button* button);
    static void Clear();
    // The buttons a tap could reach now (active, interactable, not covered, on screen), in
    // reading order: top to bottom, then left to right.
    [[nodiscard]] static std::vector<Button*> Candidates();
    // A button's drawn centre in screen pixels (bottom-left origin).
    [[nodiscard]] static Vector2 CentreOf(const Button& button);
};

}  // namespace engine
