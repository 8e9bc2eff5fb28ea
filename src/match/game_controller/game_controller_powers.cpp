// What power jewels do when they go, and the obstacles cleared around a removal.
#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {
// Neither this nor CellAt checks the range, so coordinates must be clipped to the board
// beforehand.
JewelObj* JewelAt(int x, int y) {
    JewelSpawner* sp = JewelSpawner::spawn;
    return sp ? sp->JewelGribScript[x][y].get() : nullptr;
}
CellObj* CellAt(int x, int y) {
    GribManager* gm = GribManager::cell;
    return gm ? gm->GribCellObj[x][y].get() : nullptr;
}
// A missing cell reads as 0, the same as a cell with no obstacle.
int EffectAt(int x, int y) {
    CellObj* c = CellAt(x, y);
    return c ? c->cell.CellEffect : 0;
}

// A row or column blast: obstacles on the line break, free jewels go, the star stays.
void Blast(const std::vector<std::pair<int, int>>& slots) {
    // Targets are gathered before anything breaks. A jewel whose cell has effect 1 is left out, so
    // it survives the blast that removes its obstacle.
    std::vector<CellObj*> cells;
    // Destroying one jewel may take others with it, so these are Refs, tested again before each
    // Destroy.
    std::vector<Ref<JewelObj>> jewels;
    for (auto [x, y] : slots) {
        if (CellObj* c = CellAt(x, y); c && c->cell.CellEffect >= 1) cells.push_back(c);
        if (JewelObj* j = JewelAt(x, y); j && j->jewel.JewelType != JewelKinds::STAR && EffectAt(x, y) == 0)
            jewels.emplace_back(j);
    }
    for (CellObj* c : cells) c->RemoveEffect();
    for (auto& j : jewels)
        if (j) j->Destroy();
}
}  // namespace

// Reaches the eight slots around the centre, clipped at the edges: a boom at (0, 0) touches three.
// Unlike Blast, it does not look at cell effects itself.
void GameController::PBoom(int x, int y) {
    dropjewel();
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            if ((i == x && j == y) || i < 0 || i >= kBoardWidth || j < 0 || j >= kBoardHeight) continue;
            if (JewelObj* o = JewelAt(i, j); o && o->jewel.JewelType != JewelKinds::STAR) o->Destroy();
        }
}

// The slot at _x is left out, so the blast covers the row's other slots.
void GameController::PDestroyRow(int _x, int y) {
    dropjewel();
    if (SoundController::Sound) SoundController::Sound->Fire();
    std::vector<std::pair<int, int>> slots;
    for (int x = 0; x < kBoardWidth; ++x)
        if (x != _x) slots.emplace_back(x, y);
    Blast(slots);
}

void GameController::PDestroyCollumn(int x, int _y) {
    dropjewel();
    if (SoundController::Sound) SoundController::Sound->Fire();
    std::vector<std::pair<int, int>> slots;
    for (int y = 0; y < kBoardHeight; ++y)
        if (y != _y) slots.emplace_back(x, y);
    Blast(slots);
}

// TimeInc adds its seconds over several frames, so this returns before the full bonus is on the
// clock.
void GameController::PBonusTime() {
    StartCoroutine(TimeInc());
}

// Only the four side neighbours are asked to remove their effect; diagonals and the slot itself
// are untouched.
void GameController::CellRemoveEffect(int x, int y) {
    const std::pair<int, int> sides[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (auto [i, j] : sides) {
        if (i < 0 || i >= kBoardWidth || j < 0 || j >= kBoardHeight) continue;
        if (CellObj* c = CellAt(i, j)) c->RemoveEffect();
    }
}
