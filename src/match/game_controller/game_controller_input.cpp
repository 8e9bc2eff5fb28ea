// Reading the finger: select a jewel, drag or tap onto a neighbour; the back key and P; and
// where the keyboard's cursor shows.
#include "board/cell_obj.h"
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/supporter.h"
#include "platform/input.h"
#include "platform/renderers.h"
#include "rules/timer.h"

using namespace engine;

namespace {
// The object's name decides, so renaming jewel objects would stop them being selectable;
// JewelAtCursor applies the same test for keys.
bool IsJewel(const GameObject* o) {
    return o && o->name.find("Jewel") != std::string::npos;
}
}  // namespace

void GameController::JewelSelecter() {
    if (Input::GetMouseButtonDown(0)) {
        ishold = true;
        // A selection left by an earlier tap is kept. The held branch then treats the newly
        // touched jewel as its partner, which is how tap and tap swaps.
        if (!Pointer) Pointer = JewelTouchChecker(Input::mousePosition());
        if (Supporter::sp) Supporter::sp->StopSuggestionAnim();
        if (Pointer && !IsJewel(Pointer.get())) Pointer = nullptr;
    } else if (Input::GetMouseButton(0) && ishold) {
        if (!Pointer) return;
        EnableSelector(Pointer->WorldPosition());
        Selected = JewelTouchChecker(Input::mousePosition());
        GameObject* sel = Selected.get();
        if (sel && sel != Pointer.get() && IsJewel(sel)) {
            if (DistanceChecker(Pointer.get(), sel)) {
                // The selection is dropped whatever RuleChecker decides, so one press tries at
                // most one swap: later held frames find no Pointer and return.
                RuleChecker(Pointer.get(), sel);
                Pointer = nullptr;
                Selected = nullptr;
                if (Selector) Selector->SetActive(false);
            } else {
                // A jewel too far away to swap becomes the new selection instead.
                Pointer = Selected;
                Selected = nullptr;
                EnableSelector(Pointer->WorldPosition());
            }
        }
    } else if (Input::GetMouseButtonUp(0)) {
        // Only the hold ends; Pointer survives the release for a second tap, and MoveCursor waits
        // for this before an arrow may swap the touched jewel.
        ishold = false;
    }
}

// Returns whatever object owns the collider under the point, jewel or not, so callers still have
// to check it with IsJewel.
GameObject* GameController::JewelTouchChecker(Vector3 screen) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector3 world = cam->ScreenToWorldPoint(screen);
    Collider2D* hit = Physics2D::OverlapPoint(world.xy());
    return hit ? hit->gameObject() : nullptr;
}

// Measured in board slots, not world units: a side neighbour is 1 away and passes, a diagonal is
// about 1.41 and fails. A jewel compared with itself gives 0 and passes, so callers rule that out
// first.
bool GameController::DistanceChecker(GameObject* a, GameObject* b) const {
    JewelObj* ja = a ? a->GetComponent<JewelObj>() : nullptr;
    JewelObj* jb = b ? b->GetComponent<JewelObj>() : nullptr;
    if (!ja || !jb) return false;
    return Vector2::Distance(ja->jewel.JewelPosition, jb->jewel.JewelPosition) <= 1.0f;
}

void GameController::EnableSelector(Vector3 world) {
    if (!Selector) return;
    Selector->SetWorldPosition(world);
    Selector->SetActive(true);
}

// Losing either of the two jewels clears both references and hides the frame. WinChecker calls
// this before it destroys the star.
void GameController::ForgetSelection(GameObject* jewel) {
    if (!jewel || (Pointer.get() != jewel && Selected.get() != jewel)) return;
    Pointer = nullptr;
    Selected = nullptr;
    if (Selector) Selector->SetActive(false);
}

void GameController::backpress() {
    // P pauses a running game; on the pause panel it resumes, as the back key does.
    if (Input::GetKeyDown(KeyCode::P) && Timer::timer) {
        Input::UseKey(KeyCode::P);
        if (Block.TopPanel() == BlockReason::Pause)
            Timer::timer->Resume();
        else if (!Block.TopPanel() && GameState == Timer::GameState::PLAYING)
            Timer::timer->Pause();
        // P is used up even when another panel is on top and nothing happens, and Escape is not
        // looked at in the same frame.
        return;
    }
    if (!Input::GetKeyDown(KeyCode::Escape) || !Timer::timer) return;
    // The panel on top closes first; only with none open does the key pause the game.
    switch (Block.TopPanel().value_or(BlockReason::StartUp)) {
        case BlockReason::Offer:
            Timer::timer->HideWatchVid();
            return;
        case BlockReason::Instruction:
            Timer::timer->Resume();  // closes the instruction
            return;
        case BlockReason::Popup:
            HideFirstLevelPopup();
            return;
        case BlockReason::Pause:
            Timer::timer->Resume();
            return;
        default:
            // With no panel open, value_or yields StartUp, which has no case of its own, so
            // control lands here and goes on to the pause below.
            break;
    }
    if (GameState == Timer::GameState::PLAYING) Timer::timer->Pause();
}

void GameController::PlaceCursor() {
    GameObject* c = Cursor.get();
    if (!c) return;
    GribManager* g = GribManager::cell;
    const bool show = Input::KeysInUse() && GameState == Timer::GameState::PLAYING && !Block.TopPanel() &&
                      g && g->GribCellObj[CursorX][CursorY];
    // Reading g and the cell is sound only because show has already tested both. Moving before
    // activating keeps the cursor from appearing at its old place.
    if (show) c->SetWorldPosition(g->GribCellObj[CursorX][CursorY]->gameObject()->WorldPosition());
    if (c->activeSelf() != show) c->SetActive(show);
}
