/*
 * The first instance to wake claims the static pointer; later ones leave it alone, and only its
 * holder clears it when destroyed.
 */
#include "shell/sound_controller.h"

void SoundController::Awake() {
    if (!Sound) Sound = this;
}
void SoundController::OnDestroy() {
    if (Sound == this) Sound = nullptr;
}
void SoundController::JewelCrash() {}
void SoundController::LockCrash() {}
void SoundController::IceCrash() {}
void SoundController::Win() {}
void SoundController::Lose() {}
void SoundController::StarIn() {}
void SoundController::GlassBreak() {}
void SoundController::Click() {}
