// A jewel leaving the board: off the grids at once, then peel, power, crash, score, gone.
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_obj.h"
#include "match/jewel_spawner.h"
#include "match/spawn_controller.h"
#include "match/supporter.h"
#include "match/ulti.h"
#include "platform/animation.h"
#include "presentation/effect_spawner.h"

using namespace engine;

void JewelObj::MarkRemoved() {
    isRemoved = true;
    if (GameController::action) GameController::action->ForgetSelection(gameObject());
}

void JewelObj::RemoveFromList(int x, int y) {
    MarkRemoved();
    // Only slots that still name this jewel are emptied: another jewel may own them by now.
    if (JewelSpawner* sp = JewelSpawner::spawn;
        sp && x >= 0 && x < kBoardWidth && y >= 0 && y < kBoardHeight) {
        // Both grids are emptied in the same step; a slot named in only one of them breaks the
        // rule that CheckGridInvariant tests.
        if (sp->JewelGribScript[x][y] == this) {
            sp->JewelGribScript[x][y] = nullptr;
            sp->JewelGrib[x][y] = nullptr;
        }
    }
    if (auto* c = gameObject()->GetComponent<BoxCollider2D>()) c->enabled = false;
}

void JewelObj::Destroy() {
    // A jewel caught twice (a blast and a line in the same frame) goes once.
    if (isRemoved) return;
    // The removed flag is set before the sequence starts, so two bombs within each other's blast
    // do not set each other off again. The jewel keeps its recorded position, which the sequence
    // still reads.
    RemoveFromList(X(), Y());
    StartCoroutine(RemovalSequence());
}

Task JewelObj::RemovalSequence() {
    {
        const int x = X(), y = Y();
        if (GribManager* gm = GribManager::cell)
            if (CellObj* c = gm->GribCellObj[x][y].get()) c->CelltypeProcess();
        if (GameController::action) GameController::action->CellRemoveEffect(x, y);
    }
    co_await WaitForSeconds(0.2f);
    if (jewel.JewelPower >= 1) PowerProcess(jewel.JewelPower);
    if (GameController::action && GameController::action->drop)
        GameController::action->drop->DELAY = GameController::DROP_DELAY;
    JewelCrash();
    co_await WaitForEndOfFrame();
    if (EffectSpawner::effect) EffectSpawner::effect->ScoreInc(gameObject()->WorldPosition());
    co_await WaitForEndOfFrame();
    if (EffectSpawner::effect) EffectSpawner::effect->ContinueCombo();
    co_await WaitForEndOfFrame();
    if (Supporter::sp) Supporter::sp->RefreshTime();
    // Set before the object goes, because it may stay under JewelParent for another half second
    // and JewelsAtRest would count it as a removal still playing.
    removalPlayed = true;
    EffectSpawner* fx = EffectSpawner::effect;
    // The flag serves one removal: the first to get here clears it and keeps its object 0.5 s
    // longer.
    if (fx && fx->fromJewelPlayer) {
        fx->fromJewelPlayer = false;
        engine::Destroy(gameObject(), 0.5f);
    } else {
        engine::Destroy(gameObject());
    }
    // Falls and slides still running on this jewel end with it.
    StopAllCoroutines();
}

void JewelObj::JewelCrash() {
    EffectSpawner* fx = EffectSpawner::effect;
    if (!fx) return;
    // The flash objects belong to cells and are reused, so the one of the recorded cell is moved
    // to where the jewel stands now, which may be elsewhere during a slide.
    GameObject* crash = fx->JewelCrashArray[X()][Y()].get();
    if (!crash) return;
    const Vector3 w = gameObject()->WorldPosition();
    crash->SetWorldPosition(Vector3(w.x, w.y, -0.2f));
    // Off and on again restarts the flash.
    crash->SetActive(false);
    crash->SetActive(true);
    if (auto* a = crash->GetComponent<Animation>()) a->Play("JewelCrash");
}

void JewelObj::ReGroup(Vector2 pos) {
    if (isRemoved) return;
    StartCoroutine(ReGroupSequence(pos));
}

// The slot is freed at once, but the move and the removal start together 0.185 s later; with the
// removal's own 0.2 s wait, the power and the crash come about 0.385 s after the call.
// RemovalSequence is started directly because Destroy returns at once for a jewel already marked
// removed.
Task JewelObj::ReGroupSequence(Vector2 pos) {
    RemoveFromList(X(), Y());
    co_await WaitForSeconds(0.185f);
    Ulti::MoveTo(gameObject(), pos, 0.2f);
    StartCoroutine(RemovalSequence());
}

// Acts for a jewel already off the grids, from the position it still records. A power without a
// case does nothing, and without an EffectSpawner the power still works, only unseen.
void JewelObj::PowerProcess(int power) {
    GameController* gc = GameController::action;
    if (!gc) return;
    EffectSpawner* fx = EffectSpawner::effect;
    const Vector3 w = gameObject()->WorldPosition();
    switch (power) {
        case GameController::Power::BOOM:
            gc->PBoom(X(), Y());
            if (fx) fx->boom(w);
            break;
        case GameController::Power::ROW_LIGHTING:
            if (fx) fx->FireArrow(w, false);
            gc->PDestroyRow(X(), Y());
            break;
        case GameController::Power::COLLUMN_LIGHTING:
            if (fx) fx->FireArrow(w, true);
            gc->PDestroyCollumn(X(), Y());
            break;
        case GameController::Power::TIME:
            gc->PBonusTime();
            break;
        default:
            break;
    }
}
