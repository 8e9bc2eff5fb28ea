/*
 * Turns pad buttons and stick tilts into KeyDown events on the Input queue, where they mix with
 * keyboard presses until BeginFrame reads them. StickReader keeps a latch per axis, so a held tilt
 * gives one press.
 */
#include "platform/gamepad.h"

namespace engine {

std::optional<PadButton> PadButtonFromName(const std::string& name) {
    if (name == "up") return PadButton::Up;
    if (name == "down") return PadButton::Down;
    if (name == "left") return PadButton::Left;
    if (name == "right") return PadButton::Right;
    if (name == "a") return PadButton::A;
    if (name == "b") return PadButton::B;
    if (name == "start") return PadButton::Start;
    return std::nullopt;
}

KeyCode KeyForPad(PadButton button) {
    switch (button) {
        case PadButton::Up:
            return KeyCode::Up;
        case PadButton::Down:
            return KeyCode::Down;
        case PadButton::Left:
            return KeyCode::Left;
        case PadButton::Right:
            return KeyCode::Right;
        case PadButton::A:
            return KeyCode::Enter;
        case PadButton::B:
            return KeyCode::Escape;
        case PadButton::Start:
            return KeyCode::P;
    }
    // Reached only by a value outside the enumerators.
    return KeyCode::Escape;
}

void PushPad(PadButton button) {
    InputEvent e{InputEvent::Type::KeyDown, {}};
    e.key = KeyForPad(button);
    Input::Push(e);
}

void StickReader::Axis(int axis, float value) {
    if (axis < 0 || axis > 1) return;
    int& tilt = tilted_[axis];
    if (tilt != 0) {
        // The product is the tilt measured along the latched side. Latched right (1), 0.4 stays
        // latched, 0.2 clears without a press, and -0.6 clears, then passes the kPress test below
        // and presses Left.
        if (value * static_cast<float>(tilt) < kRelease) tilt = 0;
        // A swing straight to the other side counts there at once.
        else
            return;
    }
    if (value >= kPress) tilt = 1;
    if (value <= -kPress) tilt = -1;
    if (tilt == 0) return;
    if (axis == 0) PushPad(tilt > 0 ? PadButton::Right : PadButton::Left);
    if (axis == 1) PushPad(tilt > 0 ? PadButton::Down : PadButton::Up);
}

}  // namespace engine
