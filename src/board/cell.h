#pragma once
// A board cell's record: its base type (1 plain, 2+ layered with type-1 layers left), its
// position and its overlay effect (0 none, 4 lock, 5 ice; other codes are drawn only).
#include "platform/math.h"

// Base type codes: 1 a plain cell; 2 and up a layered cell with CellType - 1 layers left.
namespace CellTypes {
constexpr int PLAIN = 1;
constexpr int FIRST_LAYERED = 2;
constexpr bool IsLayered(int type) {
    return type >= FIRST_LAYERED;
}
}  // namespace CellTypes

// Overlay effect codes with behaviour of their own.
namespace CellEffects {
constexpr int NONE = 0;
constexpr int LOCK = 4;
constexpr int ICE = 5;
}  // namespace CellEffects

class Cell {
  public:
    int CellType = CellTypes::PLAIN;
    engine::Vector2 CellPosition;
    int CellEffect = CellEffects::NONE;
};

// Board size.
constexpr int kBoardWidth = 7;
constexpr int kBoardHeight = 9;
