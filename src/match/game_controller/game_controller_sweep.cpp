// The colour jewel's sweep: every jewel of one kind goes, with a bolt from the sweep's origin.
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "presentation/effect_spawner.h"

using namespace engine;

Task GameController::DestroyType(int type, Vector3 pos) {
    Block.Hold(BlockReason::Sweep);
    dropjewel();
    if (JewelSpawner* sp = JewelSpawner::spawn) {
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                JewelObj* j = sp->JewelGribScript[x][y].get();
                if (!j || j->jewel.JewelType != type) continue;
                if (EffectSpawner::effect && sp->JewelGrib[x][y])
                    EffectSpawner::effect->MGE(pos, sp->JewelGrib[x][y]->WorldPosition());
                j->Destroy();
            }
    }
    co_await WaitForSeconds(0.2f);
    Block.Release(BlockReason::Sweep);
}
