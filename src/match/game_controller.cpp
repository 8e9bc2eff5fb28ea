/*
 * Publishes the play scene's controller through a static pointer, runs input every frame and
 * stores the level's boss and time values.
 */
#include "match/game_controller.h"
#include "shell/sound_controller.h"

#include "rules/timer.h"

void GameController::Awake() {
    action = this;
    isWin = false;
    isShowStar = false;
    if (MusicController::Music) MusicController::Music->resetPosition();
    if (SoundController::Sound) SoundController::Sound->resetPosition();
}

void GameController::OnDestroy() {
    // Clears the pointer only if it is still this controller's, so a newer one stays reachable.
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
