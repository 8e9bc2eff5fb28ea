#pragma once
// A gamepad plays through the keys: the d-pad and the left stick are the arrows, A selects
// and presses (Enter), B is the back key, Start pauses (P). So every screen that takes keys
// takes the pad too, and a press on the pad shows the keyboard's cursor.
#include <optional>
#include <string>

#include "platform/input.h"

namespace engine {

enum class PadButton { Up, Down, Left, Right, A, B, Start };

// "up", "down", "left", "right", "a", "b", "start" (the script's names).
[[nodiscard]] std::optional<PadButton> PadButtonFromName(const std::string& name);
[[nodiscard]] KeyCode KeyForPad(PadButton button);
// Queues the button's key press.
void PushPad(PadButton button);

// The left stick as arrows: a tilt past half way presses the arrow that way once; the stick
// must come back near the middle before that arrow presses again.
class StickReader {
  public:
    static constexpr float kPress = 0.5f;
    static constexpr float kRelease = 0.3f;
    // `axis` 0 is left-right, 1 is up-down (down positive, as pads report it); `value` -1..1.
    void Axis(int axis, float value);

  private:
    int tilted_[2] = {0, 0};  // -1, 0 or 1 per axis
};

}  // namespace engine
