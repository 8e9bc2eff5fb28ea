#pragma once
// A board cell's record: its base type (1 plain, 2+ layered with type-1 layers left), its
// position and its overlay effect (0 none, 4 lock, 5 ice; other codes are drawn only).
#include "platform/math.h"

class Cell {
  public:
    int CellType = 1;
    engine::Vector2 CellPosition;
    int CellEffect = 0;
};

// Overlay effect codes with behaviour of their own.
namespace CellEffects {
constexpr int NONE = 0;
constexpr int LOCK = 4;
constexpr int ICE = 5;
}  // namespace CellEffects

// Board size.
constexpr int kBoardWidth = 7;
constexpr int kBoardHeight = 9;
