// Playing with keys or a gamepad: a cursor walks the board's cells; Space or Enter selects the
// jewel under it, and an arrow then swaps it with its neighbour that way (pressing Space or
// Enter on a side neighbour of the selection swaps too; on the selection itself it lets go).
#include "board/cell_obj.h"
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/supporter.h"
#include "platform/input.h"
#include "platform/key_focus.h"
#include "platform/renderers.h"

using namespace engine;

namespace {
bool OnBoard(int x, int y) {
    return x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight;
}
bool HasCell(int x, int y) {
    GribManager* g = GribManager::cell;
    return g && OnBoard(x, y) && g->GribCellObj[x][y];
}
// An open panel (pause, offer, pop-up, instruction, the end of the level) takes the keys:
// its buttons have them.
bool PanelOpen(const BoardBlock& block) {
    return block.TopPanel().has_value() || block.Holds(BlockReason::LevelEnd);
}
}  // namespace

GameObject* GameController::JewelAtCursor(int x, int y) const {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp || !OnBoard(x, y)) return nullptr;
    GameObject* o = sp->JewelGrib[x][y].get();
    // Like a touch, a key reaches only a jewel that takes touches: a jewel being removed, or
    // a new power jewel before its collider is on, cannot be picked.
    if (!o || o->IsBeingDestroyed() || o->name.find("Jewel") == std::string::npos) return nullptr;
    auto* c = o->GetComponent<Collider2D>();
    return c && c->enabled ? o : nullptr;
}

void GameController::KeyboardPlay() {
    if (PanelOpen(Block)) return;
    // The first key only shows the cursor where it was; it does not move it yet.
    const bool shown = Cursor && Cursor->activeSelf();
    struct Arrow {
        KeyCode key;
        int dx, dy;
    };
    for (const Arrow a : {Arrow{KeyCode::Left, -1, 0}, Arrow{KeyCode::Right, 1, 0}, Arrow{KeyCode::Up, 0, 1},
                          Arrow{KeyCode::Down, 0, -1}}) {
        if (!Input::GetKeyDown(a.key)) continue;
        Input::UseKey(a.key);
        KeyFocus::Clear();
        if (shown) MoveCursor(a.dx, a.dy);
    }
    // A button framed by Tab (the pause button) takes Enter instead of the board.
    for (const KeyCode k : {KeyCode::Space, KeyCode::Enter}) {
        if (!Input::GetKeyDown(k) || KeyFocus::Focused()) continue;
        Input::UseKey(k);
        if (shown) CursorPress();
    }
}

void GameController::MoveCursor(int dx, int dy) {
    GameObject* picked = Pointer.get();
    if (picked && !ishold) {
        // A selected jewel goes the arrow's way: the same decision as a drag onto that side.
        GameObject* other = JewelAtCursor(CursorX + dx, CursorY + dy);
        if (!other || Block.Blocked()) return;
        if (Supporter::sp) Supporter::sp->StopSuggestionAnim();
        RuleChecker(picked, other);
        Pointer = nullptr;
        Selected = nullptr;
        if (Selector) Selector->SetActive(false);
        return;
    }
    // Holes are stepped over; at the edge the cursor stays.
    for (int x = CursorX + dx, y = CursorY + dy; OnBoard(x, y); x += dx, y += dy) {
        if (!HasCell(x, y)) continue;
        CursorX = x;
        CursorY = y;
        return;
    }
}

void GameController::CursorPress() {
    if (Block.Blocked()) return;
    GameObject* here = JewelAtCursor(CursorX, CursorY);
    GameObject* picked = Pointer.get();
    if (Supporter::sp) Supporter::sp->StopSuggestionAnim();
    if (picked && picked == here) {
        Pointer = nullptr;
        if (Selector) Selector->SetActive(false);
        return;
    }
    if (picked && here && DistanceChecker(picked, here)) {
        RuleChecker(picked, here);
        Pointer = nullptr;
        Selected = nullptr;
        if (Selector) Selector->SetActive(false);
        return;
    }
    Pointer = here;
    Selected = nullptr;
    ishold = false;
    if (here)
        EnableSelector(here->WorldPosition());
    else if (Selector)
        Selector->SetActive(false);
}
