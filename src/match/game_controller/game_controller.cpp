#include "match/game_controller/game_controller.h"
#include "sound/sound_controller.h"

#include "presentation/effect_spawner.h"
#include "rules/timer.h"

void GameController::Awake() {
    action = this;
    // Nothing takes a touch until the start-up has built and dealt the board.
    Block.Set(BlockReason::StartUp, true);
    isWin = false;
    isShowStar = false;
    if (MusicController::Music) MusicController::Music->resetPosition();
    if (SoundController::Sound) SoundController::Sound->resetPosition();
}

void GameController::OnDestroy() {
    if (action == this) action = nullptr;
}

void GameController::Update() {
    JewelSelecter();
    KeyboardPlay();
    backpress();
}

void GameController::LateUpdate() {
    // The frame stays on its jewel while the jewel falls or slides.
    if (Selector && Selector->activeSelf() && Pointer) Selector->SetWorldPosition(Pointer->WorldPosition());
    PlaceCursor();
}

void GameController::SetLevelParams(int bNumber, int bossPowerValue, int timer) {
    ApplyBossParams(bNumber, bossPowerValue, timer);
}

void GameController::StartRules() {
    if (EffectSpawner* fx = EffectSpawner::effect) fx->StartCoroutine(fx->ComboTick());
    if (Timer::timer) Timer::timer->TimeTick(true);
}
