/*
 * Runs one refill of the board each time the script is enabled. Update counts the delay down,
 * switches itself off and starts a coroutine that lets standing jewels fall, waits for the end of
 * the frame, then fills the empty cells from above. Each fill starts a delayed check for a
 * possible move, and a board without one is dealt again in Arcade mode or loses the level in other
 * modes. The steps share the spawner's jewel grid, and a running refill number lets an older check
 * give way to a newer one.
 */
#include "match/spawn_controller.h"

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "match/supporter.h"
#include "match/ulti.h"
#include "platform/random.h"
#include "platform/time.h"
#include "presentation/effect_spawner.h"
#include "progress/player_info.h"
#include "rules/timer.h"

using namespace engine;

namespace {
// A refill is judged for a move this long after it begins; the re-deal notice shows this long
// before the jewels are dealt again.
constexpr float kNoMoveCheckDelay = 0.5f;
constexpr float kRedealNotice = 0.7f;
}  // namespace

void SpawnController::Update() {
    DELAY -= Time::deltaTime;
    // DELAY is not reset here, so whoever enables the script again must also set it; otherwise the
    // next refill starts on the very next update.
    if (DELAY <= 0) {
        StartCoroutine(DropAndSpawn());
        enabled = false;
    }
}

Task SpawnController::DropAndSpawn() {
    // Raised before anything moves, so a check still waiting from an earlier refill sees a
    // different number and gives up.
    ++refillsBegun_;
    // Keeps RefillPending true across the wait below, when the script itself is already disabled.
    dropping_ = true;
    Drop();
    co_await WaitForEndOfFrame();
    dropping_ = false;
    Spawn();
    BonusPower();
    ShowStar();
}

void SpawnController::Drop() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp) return;
    // Rows go from the bottom up, so a jewel looks for its new cell only after those beneath it
    // have been handled.
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x) {
            JewelObj* j = sp->JewelGribScript[x][y].get();
            if (!j) continue;
            CellObj* c = gm ? gm->GribCellObj[x][y].get() : nullptr;
            if (c && c->cell.CellEffect == CellEffects::LOCK) continue;
            j->getNewPosition();
        }
}

void SpawnController::Spawn() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    GameController* gc = GameController::action;
    if (sp && gm && gc) {
        int counts[kBoardWidth] = {};
        for (int x = 0; x < kBoardWidth; ++x) {
            // Cells at or under the highest lock get nothing from above. With that lock in row 3
            // filling starts at row 4, and with it in the top row the column is skipped.
            const int floor = JewelSpawner::HighestLock(x) + 1;
            if (floor >= kBoardHeight) continue;
            for (int y = floor; y < kBoardHeight && gc->GameState == GameStates::PLAYING; ++y) {
                if (!gm->GribCellObj[x][y] || sp->JewelGribScript[x][y]) continue;
                GameObject* obj = sp->JewelInstantiate(x, y);
                if (!obj) continue;
                if (PLayerInfo::MODE == PLayerInfo::MODE_ARCADE && Random::Value() > 0.99f) {
                    JewelObj* j = obj->GetComponent<JewelObj>();
                    j->jewel.JewelPower = GameController::Power::TIME;
                    j->ShowPowerLook();
                    if (EffectSpawner::effect) EffectSpawner::effect->Clock(obj);
                }
                // New jewels in a column start one unit apart. Three of them begin at heights 10,
                // 11 and 12, lowest target first, so they fall as a stack at the same speed.
                obj->localPosition = Vector3(obj->localPosition.x, 10.0f + static_cast<float>(counts[x]), 0);
                counts[x] += 1;
                StartCoroutine(Ulti::IEDrop(obj, Vector2(static_cast<float>(x), static_cast<float>(y)),
                                            GameController::DROP_SPEED));
                if (JewelObj* j = obj->GetComponent<JewelObj>(); j && j->render) j->render->enabled = true;
            }
        }
    }
    // Started even when no cell was filled, since the fall alone can leave a board without a move.
    StartCoroutine(checkNomoremove());
}

void SpawnController::BonusPower() {
    GameController* gc = GameController::action;
    if (gc && gc->isAddPower) {
        gc->AddBonusPower();
        gc->isAddPower = false;
    }
}

Task SpawnController::checkNomoremove() {
    // If this check belongs to refill 4 and the counter reads 5 after a wait, it ends and leaves
    // the verdict to refill 5.
    const int refill = refillsBegun_;
    co_await WaitForSeconds(kNoMoveCheckDelay);
    // A board still falling, sliding or losing jewels may hold a move once it settles, so it
    // is judged only at rest. A later refill brings its own check, which judges instead.
    float waited = 0;
    while (waited < SETTLE_LIMIT) {
        if (RefillPending() || refillsBegun_ != refill) co_return;
        if (!JewelSpawner::spawn || JewelSpawner::spawn->JewelsAtRest()) break;
        waited += Time::deltaTime;
        co_await WaitForFrame();
    }
    // A level that has ended (won, lost) keeps its last board under the end screens.
    const int state = Timer::State();
    if (state == Timer::GameState::WIN || state == Timer::GameState::LOST) co_return;
    // The name reads backwards: true means a move was found, so the board lives on and nothing
    // more is done.
    if (!Supporter::sp || Supporter::sp->isNoMoreMove()) co_return;
    // Held before the notice appears, so the block covers the whole re-deal; Respawn releases it
    // once a playable board has been dealt.
    if (BoardBlock* block = GameController::Blocker()) block->Hold(BlockReason::Redeal);
    if (PLayerInfo::MODE == PLayerInfo::MODE_ARCADE)
        StartCoroutine(ReSpawnGrib());
    else if (Timer::timer)
        Timer::timer->Lost();
}

Task SpawnController::ReSpawnGrib() {
    if (Timer::timer && Timer::timer->Nomove) Timer::timer->Nomove->SetActive(true);
    JewelSpawner* sp = JewelSpawner::spawn;
    GameController* gc = GameController::action;
    if (sp)
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (JewelObj* j = sp->JewelGribScript[x][y].get(); j && !(gc && j == gc->JewelStar.get()))
                    j->JewelDisable();
    co_await WaitForSeconds(kRedealNotice);
    // The spawner is read again because it may have gone during the wait. The coroutine is started
    // on the spawner, not on this script.
    if (JewelSpawner::spawn) JewelSpawner::spawn->StartCoroutine(JewelSpawner::spawn->Respawn());
}
