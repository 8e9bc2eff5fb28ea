/*
 * Keeps the stored switches, their icons and the players in step, where a stored 1 means off.
 * Start applies the stored state and schedules the rating prompt; a press on a switch reads the
 * setting, stores the opposite and updates icon and player to match. The players are reached
 * through static pointers that may be null, and the setting is stored even then.
 */
#include "shell/sound_music_button_controll.h"

#include "platform/log.h"
#include "progress/setting_keys.h"
#include "services/menu_services.h"
#include "shell/button_action_controller.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {
// Gives null when there is no controller or its list is too short. Callers rely on the order of
// the list: 0 and 1 are music on and off, 2 and 3 are sound on and off.
SpritePtr Icon(size_t index) {
    ButtonActionController* c = ButtonActionController::Click;
    return c && index < c->ButtonSprite.size() ? c->ButtonSprite[index] : nullptr;
}
void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}
void MuteMusic(bool mute) {
    if (MusicController* m = MusicController::Music) mute ? m->MusicOFF() : m->MusicON();
}
void MuteSound(bool mute) {
    if (SoundController* s = SoundController::Sound) mute ? s->SoundOFF() : s->SoundON();
}
}  // namespace

void SoundMusicButtonControll::Start() {
    live = this;
    SetButtonState();
    // The level is read once here and used when the delayed prompt fires; the rated flag is read
    // only then.
    CompletedLevel = Read(SETTING_LEVEL_COMPLETE);
    Invoke([this] { ShowRateUsMenu(); }, kRatePromptDelay);
    RateUrl = menu_services::RateUrl();
}

void SoundMusicButtonControll::OnDestroy() {
    // Another instance may have taken the pointer already, and it must not be cleared from here.
    if (live == this) live = nullptr;
}

void SoundMusicButtonControll::SetButtonState() {
    const bool musicOff = Read(SETTING_MUSIC) == 1;
    if (UIImage* m = Music.get()) m->sprite = Icon(musicOff ? 1 : 0);
    MuteMusic(musicOff);
    const bool soundOff = Read(SETTING_SOUND) == 1;
    if (UIImage* s = Sound.get()) s->overrideSprite = Icon(soundOff ? 3 : 2);
    MuteSound(soundOff);
}

void SoundMusicButtonControll::BMusic() {
    // The old state decides everything below: a stored 1 gives icon 0, a stored 0 and
    // MuteMusic(false).
    const bool wasOff = Read(SETTING_MUSIC) == 1;
    if (UIImage* m = Music.get()) m->sprite = Icon(wasOff ? 0 : 1);
    Write(SETTING_MUSIC, wasOff ? 0 : 1);
    MuteMusic(!wasOff);
    ClickSound();
}

void SoundMusicButtonControll::BSound() {
    const bool wasOff = Read(SETTING_SOUND) == 1;
    Write(SETTING_SOUND, wasOff ? 0 : 1);
    if (UIImage* s = Sound.get()) s->overrideSprite = Icon(wasOff ? 2 : 3);
    MuteSound(!wasOff);
    ClickSound();  // silent when the effects were just muted
}

void SoundMusicButtonControll::BMore() {
    ClickSound();
    menu_services::OpenStoreLink(MoreGamesUrl);
}

void SoundMusicButtonControll::BRatee() {
    ClickSound();
    // The player has rated only if the store page really opened.
    if (menu_services::OpenStoreLink(RateUrl)) Write(SETTING_RATED, 1);
    HideRateUsMenu();
}

// With every = 2, levels 2 and 4 show the prompt and 3 does not. The lower bound of 1 is needed
// because 0 % 2 is also 0, which would prompt a player who has won nothing.
bool SoundMusicButtonControll::ShouldShowRatePrompt(int completedLevel, int every, int rated) {
    // A rate of 0 or less would divide by zero: such a prompt never shows.
    return completedLevel >= 1 && every > 0 && completedLevel % every == 0 && rated == 0;
}

void SoundMusicButtonControll::ShowRateUsMenu() {
    GameObject* menu = RateUsMenu.get();
    if (menu && ShouldShowRatePrompt(CompletedLevel, rateEvery, Read(SETTING_RATED))) {
        Log::Write("Not Rated ");
        menu->SetActive(true);
    } else {
        Log::Write("Rated ");
    }
}

void SoundMusicButtonControll::HideRateUsMenu() {
    if (GameObject* menu = RateUsMenu.get()) menu->SetActive(false);
}
