#pragma once
// A jewel's record: its kind (0-6 ordinary, 8 the colour jewel, 99 the star), the board slot
// it belongs to and the power it carries (GameController::Power).
#include "platform/math.h"

class Jewel {
  public:
    int JewelType = 0;
    engine::Vector2 JewelPosition;
    int JewelPower = 0;
};

namespace JewelKinds {
constexpr int COLOUR = 8;
constexpr int STAR = 99;
// Kinds 0-6: the jewels that line up and can carry any power.
constexpr int ORDINARY_COUNT = 7;
// Arcade deals the first six ordinary kinds only; Classic deals all seven.
constexpr int ARCADE_COUNT = 6;
constexpr bool IsOrdinary(int kind) {
    return kind >= 0 && kind < ORDINARY_COUNT;
}
}  // namespace JewelKinds
