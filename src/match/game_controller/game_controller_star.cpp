// The star objective: bringing the star in, the win in the lowest cell of its column, the help
// under the star, the first-level pop-up and the time power. They are GameController's, so they
// live with the controller even though the win and the time power go through the clock above.
#include <vector>

#include "board/grib_manager.h"
#include "match/game_controller/game_controller.h"
#include "match/jewel_spawner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "rules/timer.h"
#include "sound/sound_controller.h"

void GameController::ShowStar() {
    std::vector<engine::Vector2> cells;
    if (GribManager* gm = GribManager::cell) {
        for (int y = kBoardHeight - 1; y >= 0 && cells.empty(); --y)
            for (int x = 0; x < kBoardWidth; ++x)
                if (gm->GribCellObj[x][y]) cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    if (!cells.empty()) {
        const engine::Vector2 pos = cells[engine::Random::Range(0, static_cast<int>(cells.size()))];
        if (JewelSpawner::spawn) JewelSpawner::spawn->SpawnStar(pos);
    }
    if (SoundController::Sound) SoundController::Sound->StarIn();
}

namespace {
// The lowest row of the column that has a cell; row 0 for a column without cells.
int LowestCell(int x) {
    GribManager* gm = GribManager::cell;
    if (!gm || x < 0 || x >= kBoardWidth) return 0;
    for (int y = 0; y < kBoardHeight; ++y)
        if (gm->GribCellObj[x][y]) return y;
    return 0;
}
}  // namespace

void GameController::WinChecker() {
    if (isBossLevel || !JewelStar) return;
    // A star that reaches its goal after the level has ended wins nothing.
    if (isWin || GameState == Timer::GameState::LOST) return;
    const engine::Vector2 pos = JewelStar->jewel.JewelPosition;
    const int x = static_cast<int>(pos.x);
    if (static_cast<int>(pos.y) != LowestCell(x)) return;
    if (Timer::timer) Timer::timer->Win();
    // The star leaves the board: a selection of it, and its frame, go with it.
    ForgetSelection(JewelStar->gameObject());
    engine::Destroy(JewelStar->gameObject());
}

engine::Vector2 GameController::posUnderStar() const {
    if (!JewelStar) return {};
    const engine::Vector2 star = JewelStar->jewel.JewelPosition;
    std::vector<engine::Vector2> below;
    if (JewelSpawner* sp = JewelSpawner::spawn) {
        const int x = static_cast<int>(star.x);
        for (int y = 0; y < static_cast<int>(star.y) && x >= 0 && x < kBoardWidth; ++y)
            if (JewelObj* j = sp->JewelGribScript[x][y].get()) below.push_back(j->jewel.JewelPosition);
    }
    if (below.empty()) return star;
    return below[engine::Random::Range(0, static_cast<int>(below.size()))];
}

void GameController::HideFirstLevelPopup() {
    if (FirstLevelPopup) FirstLevelPopup->SetActive(false);
    Block.Set(BlockReason::Popup, false);
}

engine::Task GameController::TimeInc() {
    for (int step = 1; step <= TIME_POWER_SECONDS; ++step) {
        Timer::GameTime += 1;
        if (Timer::GameTime >= Timer::MAX_TIME) {
            Timer::GameTime = Timer::MAX_TIME;
            co_return;
        }
        if (step == TIME_POWER_SECONDS) co_return;
        co_await engine::WaitForFrame();
    }
}
