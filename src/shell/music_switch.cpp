/*
 * The switching itself is left to ButtonActionController. ShowState rereads the stored setting, so
 * it has to run after SwitchMusicNow.
 */
#include "shell/music_switch.h"

#include "progress/setting_keys.h"
#include "shell/button_action_controller.h"

using namespace engine;

void MusicSwitch::Awake() {
    live = this;
}

void MusicSwitch::OnDestroy() {
    // Clears the pointer only if it is still this switch, so one that registered later stays
    // reachable.
    if (live == this) live = nullptr;
}

void MusicSwitch::OnEnable() {
    ShowState();
}

void MusicSwitch::Music() {
    if (ButtonActionController* c = ButtonActionController::Click) c->SwitchMusicNow();
    ShowState();
}

void MusicSwitch::ShowState() {
    ButtonActionController* c = ButtonActionController::Click;
    UIImage* img = icon.get();
    if (!c || !img) return;
    const size_t index = Read(SETTING_MUSIC) == 1 ? 1 : 0;  // [0] music on, [1] music off
    if (index < c->ButtonSprite.size()) img->sprite = c->ButtonSprite[index];
}
