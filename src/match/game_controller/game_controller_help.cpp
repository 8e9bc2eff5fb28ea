// Arcade's random help: an obstacle broken or a layered jewel taken, a jewel under the star
// taken, and the random row or column power.
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/random.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"

using namespace engine;

namespace {
// GribCell is indexed here with no range check, so callers must pass a slot on the board. The
// flash is skipped when the effect spawner, the grid or the cell's object is absent.
void ThunderAt(int x, int y) {
    GribManager* gm = GribManager::cell;
    if (EffectSpawner::effect && gm && gm->GribCell[x][y])
        EffectSpawner::effect->Thunder(gm->GribCell[x][y]->WorldPosition());
}
}  // namespace

// ListProcess calls this once for a match of four and twice for five or more. The drop is
// requested before the mode test, so it happens in every mode, while the help itself is Arcade's
// alone.
void GameController::DestroyRandom() {
    dropjewel();
    if (PLayerInfo::MODE != PLayerInfo::MODE_ARCADE) return;
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return;
    if (!isStar) {
        // Until the star is in, obstacles come first; a layered cell's jewel is taken only when no
        // obstacle is left.
        std::vector<CellObj*> cells = getListCellEffect();
        if (cells.empty()) {
            destroynotempty();
            return;
        }
        // The upper bound is exclusive: three candidates give index 0, 1 or 2.
        CellObj* c = cells[static_cast<size_t>(Random::Range(0, static_cast<int>(cells.size())))];
        c->RemoveEffect();
        ThunderAt(static_cast<int>(c->cell.CellPosition.x), static_cast<int>(c->cell.CellPosition.y));
        return;
    }
    if (isBossLevel) return;
    const Vector2 p = posUnderStar();
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return;
    JewelObj* j = sp->JewelGribScript[x][y].get();
    // posUnderStar answers with the star's own slot when no jewel lies below it. With the star at
    // (3, 0) it returns (3, 0), and this comparison keeps the help from destroying the star.
    if (j && j != JewelStar.get()) {
        j->Destroy();
        ThunderAt(x, y);
    }
}

std::vector<CellObj*> GameController::getListCellEffect() const {
    std::vector<CellObj*> out;
    GribManager* gm = GribManager::cell;
    if (!gm) return out;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x)
            if (CellObj* c = gm->GribCellObj[x][y].get(); c && c->cell.CellEffect >= 1) out.push_back(c);
    return out;
}

// The cell must also hold a jewel at this moment, since destroynotempty works by destroying that
// jewel and an empty slot would waste the pick.
std::vector<CellObj*> GameController::getListNotEmpty() const {
    std::vector<CellObj*> out;
    GribManager* gm = GribManager::cell;
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!gm || !sp) return out;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x)
            if (CellObj* c = gm->GribCellObj[x][y].get();
                c && CellTypes::IsLayered(c->cell.CellType) && sp->JewelGribScript[x][y])
                out.push_back(c);
    return out;
}

void GameController::destroynotempty() {
    std::vector<CellObj*> cells = getListNotEmpty();
    JewelSpawner* sp = JewelSpawner::spawn;
    if (cells.empty() || !sp) return;
    CellObj* c = cells[static_cast<size_t>(Random::Range(0, static_cast<int>(cells.size())))];
    const int x = static_cast<int>(c->cell.CellPosition.x), y = static_cast<int>(c->cell.CellPosition.y);
    if (JewelObj* j = sp->JewelGribScript[x][y].get()) {
        j->Destroy();
        ThunderAt(x, y);
    }
}

// Slots are drawn blindly and unsuitable ones rejected, up to 62 draws. A board with few suitable
// jewels can therefore end the loop with no power given.
void GameController::AddBonusPower() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp) return;
    for (int attempt = 0; attempt < 62; ++attempt) {
        const int x = Random::Range(0, kBoardWidth), y = Random::Range(0, kBoardHeight);
        JewelObj* j = sp->JewelGribScript[x][y].get();
        // Only an ordinary jewel takes a mark: on the star or the colour jewel it would never fire.
        if (!j || !JewelKinds::IsOrdinary(j->jewel.JewelType) || j->jewel.JewelPower != 0) continue;
        CellObj* c = gm ? gm->GribCellObj[x][y].get() : nullptr;
        // A jewel in a cell with an obstacle is passed over; without a grid this test is skipped.
        if (c && c->cell.CellEffect != CellEffects::NONE) continue;
        // Gives 2 or 3, which are ROW_LIGHTING and COLLUMN_LIGHTING.
        const int power = Random::Range(2, 4);
        j->jewel.JewelPower = power;
        j->ShowPowerLook();
        if (EffectSpawner::effect) EffectSpawner::effect->ThunderRow(sp->JewelGrib[x][y].get(), power);
        return;
    }
}
