// The swap rule's copy of the game's board.
#include "board/grib_manager.h"
#include "match/jewel_spawner.h"
#include "match/swap_rule.h"

namespace swap_rule {
namespace {

// A missing manager leaves its part of each slot at the defaults; without a spawner every slot
// reads as kNoJewel, and Judge then answers NoJewel.
SwapBoard Read(bool settleFalls) {
    SwapBoard board{};
    GribManager* gm = GribManager::cell;
    JewelSpawner* sp = JewelSpawner::spawn;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            SwapSlot& s = board[x][y];
            if (gm)
                if (CellObj* c = gm->GribCellObj[x][y].get()) {
                    s.cell = true;
                    s.effect = c->cell.CellEffect;
                }
            if (sp)
                if (JewelObj* j = sp->JewelGribScript[x][y].get()) {
                    s.kind = j->jewel.JewelType;
                    // When falls are settled, a jewel still in the air counts as resting in the
                    // slot that holds it, and only one marked as removed does not.
                    s.resting = settleFalls ? !j->isRemoved : j->RestsInCell();
                }
        }
    return board;
}

}  // namespace

SwapBoard BoardNow() {
    return Read(false);
}

SwapBoard BoardAtRest() {
    return Read(true);
}

}  // namespace swap_rule
