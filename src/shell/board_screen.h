#pragma once
// Where a board cell is on screen, for scripted input and the autoplay bot.
#include "platform/math.h"

namespace shell {
// The screen position (pixels, bottom-left origin) of the centre of board cell (x, y);
// false when the scene has no camera.
bool CellToScreen(int x, int y, engine::Vector2& out);
}  // namespace shell
