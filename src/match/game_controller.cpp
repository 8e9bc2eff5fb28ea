#include "match/game_controller.h"

#include "rules/timer.h"

void GameController::Awake() {
    action = this;
    isWin = false;
    isShowStar = false;
}

void GameController::OnDestroy() {
    if (action == this) action = nullptr;
}

void GameController::Update() {
    JewelSelecter();
    backpress();
}

void GameController::SetLevelParams(int bNumber, int bossPowerValue, int timer) {
    bossNumber = bNumber;
    bossPower = bossPowerValue;
    Timer::GameTime = timer;
}

void GameController::StartRules() {}
