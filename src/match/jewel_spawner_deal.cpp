// Dealing a board: the starting fill and the re-deal of a dead board, both bounded so that a
// layout that can never hold a move ends the level instead of hanging the frame.
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/spawn_controller.h"
#include "match/supporter.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "progress/player_info.h"
#include "progress/scene_names.h"
#include "rules/timer.h"

using namespace engine;

namespace {
// The board stays blocked this long after a re-deal; an unplayable Arcade board shows its
// notice this long before the map comes back.
constexpr float kAfterRedeal = 0.75f;
constexpr float kBackToMap = 2.0f;
}  // namespace

void JewelSpawner::DealOnce(const CodeGrid& map) {
    for (int x = 0; x < kBoardWidth; ++x) {
        const int start = std::max(0, HighestLock(x));
        for (int y = start; y < kBoardHeight; ++y)
            if (map[x][y] >= 1 && !JewelGribScript[x][y]) RJewelInstantiate(x, y);
    }
}

bool JewelSpawner::JewelMapCreate(const CodeGrid& map) {
    JewelGrib = {};
    JewelGribScript = {};
    for (int attempt = 0; attempt < SpawnController::MAX_DEALS; ++attempt) {
        DealOnce(map);
        if (!Supporter::sp || Supporter::sp->isNoMoreMove()) return true;
        RemakeGrib();
    }
    // The last deal stays on the board; it simply holds no move.
    DealOnce(map);
    BoardUnplayable();
    return false;
}

void JewelSpawner::RemakeGrib() {
    GameController* gc = GameController::action;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            JewelObj* j = JewelGribScript[x][y].get();
            if (!j || (gc && j == gc->JewelStar.get())) continue;
            j->MarkRemoved();
            if (GameObject* o = JewelGrib[x][y].get()) engine::Destroy(o);
            JewelGrib[x][y] = nullptr;
            JewelGribScript[x][y] = nullptr;
        }
    for (auto& column : prespawnlist) {
        for (auto& o : column)
            if (o) engine::Destroy(o.get());
        column.clear();
    }
}

Task JewelSpawner::Respawn() {
    GribManager* gm = GribManager::cell;
    bool found = false;
    for (int attempt = 0; attempt < SpawnController::MAX_DEALS && gm; ++attempt) {
        RemakeGrib();
        DealOnce(gm->Map);
        if (!Supporter::sp || Supporter::sp->isNoMoreMove()) {
            found = true;
            break;
        }
    }
    EnableAllJewel();
    if (!found) {
        BoardUnplayable();
        co_return;
    }
    co_await WaitForSeconds(kAfterRedeal);
    if (BoardBlock* block = GameController::Blocker()) block->Release(BlockReason::Redeal);
    if (Timer::timer && Timer::timer->Nomove) Timer::timer->Nomove->SetActive(false);
}

void JewelSpawner::BoardUnplayable() {
    Log::Write("Nomove");
    GameController::BlockBoard(BlockReason::LevelEnd, true);
    if (PLayerInfo::MODE == PLayerInfo::MODE_ARCADE) {
        // Nothing of the level is stored: the player reads the notice and goes back to the map.
        if (GameController::action) GameController::action->GameState = GameStates::LOST;
        if (Timer::timer && Timer::timer->Nomove) Timer::timer->Nomove->SetActive(true);
        if (GameController::action)
            GameController::action->Invoke([] { TheEngine().LoadScene(SceneNames::kMap); }, kBackToMap);
        else
            TheEngine().LoadScene(SceneNames::kMap);
    } else if (Timer::timer) {
        Timer::timer->Lost();
    }
}
