#pragma once
// Where the board stands on screen: cell (0, 0) at kBoardOrigin, one cell kBoardScale world
// units wide. The camera shows 10 world units from bottom to top.
#include "platform/math.h"

namespace layout {
constexpr float kCameraSize = 5.0f;
constexpr float kBoardScale = 0.7f;
// The board sits low on the screen, leaving the top for the clock, the bars and the characters.
constexpr engine::Vector3 kBoardOrigin{-3.0f * kBoardScale, -4.6f + 0.5f * kBoardScale, 0};
// Board art is drawn at 96 pixels per cell; frame strips are 16 px thick.
constexpr float kFrameThickness = 16.0f / 96.0f;
}  // namespace layout
