#pragma once
// Where the board stands on screen: cell (0, 0) at kBoardOrigin, one cell kBoardScale world
// units wide. The camera shows 10 world units from bottom to top.
#include "platform/math.h"

namespace layout {
constexpr float kCameraSize = 5.0f;
constexpr float kBoardScale = 0.775f;
constexpr engine::Vector3 kBoardOrigin{-3.0f * kBoardScale, -0.6f - 4.0f * kBoardScale, 0};
// Board art is drawn at 96 pixels per cell; frame strips are 16 px thick.
constexpr float kFrameThickness = 16.0f / 96.0f;
}  // namespace layout
