// A jewel's fall to the lowest free cell below it, and its landing clip.
#include <cmath>

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_obj.h"
#include "match/jewel_spawner.h"
#include "match/supporter.h"
#include "match/ulti.h"
#include "platform/animation.h"

using namespace engine;

void JewelObj::getNewPosition() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return;
    const int x = X(), y0 = Y();
    int target = y0;
    for (int j = y0 - 1; j >= 0; --j) {
        if (gm->Map[x][j] == 0) continue;  // holes are crossed
        CellObj* c = gm->GribCellObj[x][j].get();
        if (c && c->cell.CellEffect == CellEffects::LOCK) break;
        if (!sp->JewelGribScript[x][j]) target = j;
    }
    if (sp->JewelGribScript[x][y0] == this) {
        sp->JewelGribScript[x][y0] = nullptr;
        sp->JewelGrib[x][y0] = nullptr;
    }
    jewel.JewelPosition = Vector2(static_cast<float>(x), static_cast<float>(target));
    sp->JewelGrib[x][target] = gameObject();
    sp->JewelGribScript[x][target] = this;
    if (target != y0)
        StartCoroutine(Ulti::IEDrop(gameObject(), jewel.JewelPosition, GameController::DROP_SPEED));
}

bool JewelObj::RestsInCell() const {
    if (!HoldsItsSlot()) return false;
    // A fall or a slide moves the object while its record already names the new cell; the
    // jewel is at rest once the object stands exactly there (falls and slides end on it).
    const Vector3 p = gameObject()->localPosition;
    constexpr float kTolerance = 1e-3f;
    return std::fabs(p.x - jewel.JewelPosition.x) < kTolerance &&
           std::fabs(p.y - jewel.JewelPosition.y) < kTolerance;
}

void JewelObj::Bounce() {
    // Landings of a re-deal, or after the level has stopped, do not squash.
    const GameController* gc = GameController::action;
    if (!gc || gc->GameState != GameStates::PLAYING) return;
    if (Supporter::sp && Supporter::sp->isNomove) return;
    PlayOnPicture("bounce");
}
