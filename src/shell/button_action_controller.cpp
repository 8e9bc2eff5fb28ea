/*
 * Carries out the screen changes and the stored sound switches behind the buttons and the M and S
 * keys. The first instance to wake claims both static pointers and survives scene loads. Play
 * scenes are entered by choosing the level in the player info first and loading afterwards. The
 * key switches hand over to the home screen's own control when it is live; otherwise they flip the
 * stored value and then apply it to the sound or music controller.
 */
#include "shell/button_action_controller.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/camera_movement.h"
#include "progress/player_info.h"
#include "progress/scene_names.h"
#include "progress/setting_keys.h"
#include "services/menu_services.h"
#include "shell/music_switch.h"
#include "shell/sound_music_button_controll.h"
#include "sound/sound_controller.h"

using namespace engine;

namespace {
void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}
// Stored switches: 1 means off; flipping turns 1 into 0 and anything else into 1.
int Flip(const IntSetting& s) {
    const int now = Read(s) == 1 ? 0 : 1;
    Write(s, now);
    return now;
}
// The layers below the shell reach the controller through its interface and make one there
// when a scene has none.
const bool kMakerSet = (SceneActions::makeIn = scenes::AddButtonActionController, true);
}  // namespace

// The guard makes waking safe to repeat: the holder passes through untouched, and only a different
// instance destroys its object.
void ButtonActionController::Awake() {
    if (!Click) {
        Click = this;
        SceneActions::live = this;
        TheEngine().DontDestroyOnLoad(gameObject());
    } else if (Click != this) {
        Destroy(gameObject());
    }
}

void ButtonActionController::OnDestroy() {
    // A surplus copy is destroyed too, and must not clear the pointers that belong to the
    // surviving instance.
    if (Click == this) {
        Click = nullptr;
        SceneActions::live = nullptr;
    }
}

void ButtonActionController::ClassicScene(int level) {
    ClickSound();
    Time::timeScale = 1;
    PLayerInfo::ChooseClassic(level);
    TheEngine().LoadScene(SceneNames::kPlay);
}

void ButtonActionController::ArcadeScene(const std::shared_ptr<Player>& player) {
    ClickSound();
    // The time scale is static rather than part of a scene, so it is put back to normal before
    // leaving.
    Time::timeScale = 1;
    PLayerInfo::ChooseArcade(player);
    if (menu_services::AdmobOn()) menu_services::RemoveTopBanner();
    StartCoroutine(GotoScreen(SceneNames::kPlay));
}

// The name is taken by value because the coroutine resumes after its caller has returned; a
// reference could dangle by then.
Task ButtonActionController::GotoScreen(std::string screen) {
    co_await WaitForSeconds(0);
    TheEngine().LoadScene(screen);
}

void ButtonActionController::SelectMap(int mode) {
    ClickSound();
    if (mode == 1)
        TheEngine().LoadScene(SceneNames::kMap);
    else
        HomeScene();
    CameraMovement::StarPointMoveIndex = -1;
}

void ButtonActionController::HomeScene() {
    ClickSound();
    Time::timeScale = 1;
    if (menu_services::AdmobOn()) menu_services::RemoveTopBanner();
    TheEngine().LoadSceneAsync(SceneNames::kHome);
}

void ButtonActionController::Update() {
    if (Input::GetKeyDown(KeyCode::M)) {
        Input::UseKey(KeyCode::M);
        SwitchMusicNow();
    }
    if (Input::GetKeyDown(KeyCode::S)) {
        Input::UseKey(KeyCode::S);
        SwitchSoundNow();
    }
}

void ButtonActionController::SwitchMusicNow() {
    if (SoundMusicButtonControll* home = SoundMusicButtonControll::live) return home->BMusic();
    // Flip returns the value just stored, so 1 here means the music has now been turned off: a
    // stored 0 becomes 1 and leads to MusicOFF.
    const bool off = Flip(SETTING_MUSIC) == 1;
    if (MusicController* m = MusicController::Music) off ? m->MusicOFF() : m->MusicON();
    if (MusicSwitch* s = MusicSwitch::live) s->ShowState();
    ClickSound();
}

void ButtonActionController::SwitchSoundNow() {
    if (SoundMusicButtonControll* home = SoundMusicButtonControll::live) return home->BSound();
    const bool off = Flip(SETTING_SOUND) == 1;
    if (SoundController* snd = SoundController::Sound) off ? snd->SoundOFF() : snd->SoundON();
    ClickSound();  // silent when the effects were just muted
}

void ButtonActionController::BMusic(GameObject*) {
    Flip(SETTING_MUSIC);
}

void ButtonActionController::BSound(UIImage* image) {
    // A stored 1 becomes 0, sound on, and picks icon 2; anything else becomes 1 and picks icon 3.
    // With no image or too few sprites the setting still changes and only the icon stays.
    const int now = Flip(SETTING_SOUND);
    const size_t icon = now == 0 ? 2 : 3;
    if (image && icon < ButtonSprite.size()) image->sprite = ButtonSprite[icon];
}

namespace scenes {
void AddButtonActionController(Scene& scene) {
    auto* c = scene.CreateRoot("ButtonActionController")->AddComponent<ButtonActionController>();
    // BSound picks its icons by position, so this order has to stay.
    c->ButtonSprite = {Sprites::Get("ui/icon_music_on"), Sprites::Get("ui/icon_music_off"),
                       Sprites::Get("ui/icon_sound_on"), Sprites::Get("ui/icon_sound_off")};
}
}  // namespace scenes
