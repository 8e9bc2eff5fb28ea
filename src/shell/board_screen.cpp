/*
 * Maps a board cell to screen pixels through the main camera, following the live board object when
 * the scene has one and the fixed layout otherwise.
 */
#include "shell/board_screen.h"

#include "platform/renderers.h"
#include "platform/scene.h"
#include "shell/scenes/board_layout.h"

namespace shell {

bool CellToScreen(int x, int y, engine::Vector2& out) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::GameObject* board = cam->gameObject()->scene()->Find("Board");
    engine::Vector3 world =
        layout::kBoardOrigin + engine::Vector3(x * layout::kBoardScale, y * layout::kBoardScale, 0);
    // Cell indices serve as the board's local coordinates.
    if (board)
        world = engine::Vector3(board->WorldMatrix().Apply({static_cast<float>(x), static_cast<float>(y)}));
    out = cam->WorldToScreenPoint(world).xy();
    return true;
}

}  // namespace shell
